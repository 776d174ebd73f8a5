#pragma once

namespace Plovis
{

// M_PI is not standard C++ (MSVC hides it), so the DSP code names its own.
constexpr double pi = 3.14159265358979323846;

} // namespace Plovis
