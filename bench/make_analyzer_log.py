#!/usr/bin/env python3
"""Writes a realistic analyzer log for the batch benchmarks: readings of boilers on four fuels over a
season, in both unit systems (a Temp Unit column says F or C per row), with a few bad rows as real
logs have them: a reading not taken, a sensor fault text, a value beyond the calculator's bounds,
a row cut short.

    make_analyzer_log.py OUTPUT [ROWS]      (default 1000000 rows; the same file for the same ROWS)
"""
import random
import sys

FUELS = ["Natural Gas", "Light Oil", "Heavy Oil", "Coal"]


def main():
    output = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(20261215)
    with open(output, "w", newline="") as f:
        f.write("Date,Time,Site,Fuel,Flue Temp,Temp Unit,O2 (%),CO (ppm)\r\n")
        for i in range(rows):
            day = 1 + (i // 2880) % 28
            month = 1 + (i // (2880 * 28)) % 12
            seconds = (i % 2880) * 30
            stamp = "2026-%02d-%02d,%02d:%02d:%02d" % (month, day, seconds // 3600, seconds // 60 % 60, seconds % 60)
            site = "Boiler %d" % (1 + i % 7)
            fuel = FUELS[(i // 5000) % 4]
            celsius = (i // 20000) % 2 == 1
            temperature_f = rng.uniform(320, 720)
            temperature = "%.0f" % ((temperature_f - 32) / 1.8) if celsius else "%.0f" % temperature_f
            low = 0.4 if fuel in ("Heavy Oil", "Coal") else 0.2
            oxygen = "%.2f" % rng.uniform(max(low, 1.5), 9.0)
            co = "%d" % rng.randint(0, 400)
            bad = rng.random()
            if bad < 0.002:
                oxygen = ""                      # a reading not taken
            elif bad < 0.004:
                co = "Err"                       # a sensor fault
            elif bad < 0.005:
                temperature = "1250"             # beyond the calculator's bounds
            elif bad < 0.006:
                f.write("%s,%s,%s,%s\r\n" % (stamp, site, fuel, temperature))  # cut short
                continue
            f.write("%s,%s,%s,%s,%s,%s,%s\r\n" % (stamp, site, fuel, temperature, "C" if celsius else "F",
                                                   oxygen, co))


if __name__ == "__main__":
    main()
