#!/usr/bin/python3
"""The short pandas script a user writes instead of veltrix-calc batch: read the analyzer log, compute
the efficiency formula in plain double, write the log back with the efficiency appended. No working
real, no exact decimal rounding (pandas writes the binary double rounded by printf), no bounds.
It is the yardstick of the batch benchmark (bench/batch_bench.sh), not a tool of the program.

    efficiency_pandas.py INPUT OUTPUT
"""
import sys

import numpy as np
import pandas as pd

# Coefficients a to e of each fuel as functions of T (degrees F): the same fitted curves.
def coefficients(fuel, t):
    sq = np.sqrt(t)
    ln = np.log(t)
    gas = fuel == "Natural Gas"
    light = fuel == "Light Oil"
    heavy = fuel == "Heavy Oil"
    a = np.select([gas, light, heavy], [0.91638039 - 0.00020535688 * t, 0.95650925 - 0.00019600478 * t,
                                         0.96367838 - 0.00019818659 * t], 0.97356245 - 0.00020372833 * t)
    b = np.select([gas, light, heavy],
                  [1 / ((0.0013714309 * t - 23.708784) - 3.8921602e-5 * t * sq),
                   10.623647 / t**2 + (1.5079549e-13 * t**3 - 0.044400005),
                   ln * (5.6805016e-10 * t**2) + (-0.04462494 - 3.8495451e-9 * t**2)],
                  0.041041847 / t + (2.5275564e-13 * t**3 - 0.045267359))
    c = np.select([gas, light, heavy],
                  [1 / (459.48262 / t - 30.399147), -0.030473581 - 0.050772176 / sq,
                   (4.1422198e-6 * t - 0.034584427) - 2.0466804e-9 * t**2],
                  (2.231439e-7 * t * sq - 0.035002189) - 5.343937e-9 * t**2)
    d = np.select([gas, light, heavy],
                  [1.008903e-9 * t**2 + (-0.046688128 - 2.0324161e-6 * t), -0.046554775 - ln * (4.4114362e-6 * sq),
                   6.7901759e-11 * t**2 * sq + (-0.046928889 - 2.6839718e-9 * t**2)],
                  2.871856e-13 * t**3 + (-0.046773844 - 9.9925433e-7 * t))
    e = np.select([gas, light, heavy],
                  [8.2662898e-21 * t**6 + ((1.1149382e-8 * t**2 - 0.00335862) - 1.666431e-14 * t**4),
                   0.0014604688 - 0.071287947 / sq,
                   (9.7635589e-9 * t**2 - 0.0026860694) - 2.5034829e-10 * t**2 * sq],
                  (5.7001213e-9 * t**2 - 0.0025886509) - 3.9201894e-12 * t**3)
    return a, b, c, d, e


def main():
    log = pd.read_csv(sys.argv[1], dtype=str, keep_default_na=False)
    t = pd.to_numeric(log["Flue Temp"], errors="coerce").to_numpy()
    t = np.where(log["Temp Unit"].to_numpy() == "C", t * 1.8 + 32, t)
    o = pd.to_numeric(log["O2 (%)"], errors="coerce").to_numpy()
    k = pd.to_numeric(log["CO (ppm)"], errors="coerce").to_numpy() * 0.0001
    with np.errstate(all="ignore"):
        a, b, c, d, e = coefficients(log["Fuel"].to_numpy(), t)
        efficiency = (c * k + (b * o + a)) / (e * k + (d * o + 1)) * 100
    log["Efficiency (%)"] = np.round(efficiency, 1)
    log.to_csv(sys.argv[2], index=False, float_format="%.1f")


if __name__ == "__main__":
    main()
