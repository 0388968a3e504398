// Calls that the locale check must catch: it is run on this file's object in the tests, so a check
// that stops finding them fails there rather than passing everything silently.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

std::string canaryFormat(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::ostringstream stream;
    stream << buffer << std::strtod("1.5", nullptr);
    return stream.str();
}
