#!/usr/bin/env python3
"""Golden values for TX_TcTemp and TX_RtdTemp, worked out apart from the library.

Prints a C++ table to standard output:

    python3 core/tests/tools/temperature_golden.py > core/tests/temperature_golden.inc

The conversions are evaluated again from their published description with Python's own
arithmetic: every constant is rounded to single precision, each sum and product runs in
double precision (Python floats), and each named result (millivolts, volts, band distance,
temperature) is rounded to single precision before it is used again, as the library does.
Only the standard library is used; single precision comes from struct.pack('f').
"""

import math
import struct


def f32(x):
    """Round a double to the nearest single-precision value."""
    return struct.unpack("f", struct.pack("f", x))[0]


def low16(argument):
    return argument & 0xFFFF


def poly(coefficients, x):
    """Nested form from the highest power down; coefficients[0] is the constant term."""
    total = f32(coefficients[-1])
    for c in reversed(coefficients[:-1]):
        total = total * x + f32(c)
    return total


def limit(v, low, high):
    if v < f32(low):
        return f32(low)
    if v > f32(high):
        return f32(high)
    return v


ABSOLUTE_ZERO = f32(-273.15)

# NBS inverse polynomials (IPTS-68), x in volts: code -> (low mV, high mV, a0 .. an).
NBS = {
    1: (0.0, 54.807, [0.226584602, 24152.10900, 67233.4248, 2210340.682, -860963914.9,
                      4.83506e10, -1.18452e12, 1.38690e13, -6.33708e13]),
    2: (0.0, 18.504, [0.927763167, 169526.5150, -31568363.94, 8990730663.0, -1.63565e12,
                      1.88027e14, -1.37241e16, 6.17501e17, -1.56105e19, 1.69535e20]),
    3: (-4.865, 20.869, [0.100860910, 25727.94369, -767345.8295, 78025595.81,
                         -9247486589.0, 6.97688e11, -2.66192e13, 3.94078e14]),
    5: (-0.0014716, 10.504691, [0.263632917, 179075.491, -48840341.37, 1.90002e10,
                                -4.82704e12, 7.62091e14, -7.20026e16, 3.71496e18,
                                -8.03104e19]),
    6: (-5.24275, 76.354454, [0.104967248, 17189.45282, -282639.0850, 12695339.5,
                              -448703084.6, 1.10866e10, -1.76807e11, 1.71842e12,
                              -9.19278e12, 2.06132e13]),
}

B_BANDS = [  # (first microvolt of the band, coefficients in millivolts)
    (32, [61.843, 1313.4, -5065.2, 15411, -24838, 15873]),
    (500, [142.78, 435.69, -182.2, 65.303, -12.969, 1.057]),
    (3500, [296.2, 199.71, -15.989, 1.2261, -0.053299, 0.0010436]),
]

J_BANDS = [  # band s -> (centre mV, coefficients of e)
    (-5.0, [-109.17696, 25.201962, -1.0185364, 0.069830135]),
    (5.0, [95.09073, 18.438093, -0.082456574, 0.0064003174]),
    (15.0, [276.0859, 18.046263, 0.007517105]),
    (25.0, [457.10638, 18.00042, -0.028805414]),
    (35.0, [632.19366, 16.764643, -0.081468485]),
]

CODE10 = [0.0, 74.23831, -4.3714805, 0.549211, -0.04997502, 0.0031544778, -0.00012974876,
          3.3104432e-6, -4.745677e-8, 2.9214844e-10]


def type_b(m):
    if m > f32(13.814):
        m = f32(13.814)
    u = math.trunc(m * 1000.0)
    if u < 32:
        r = m + f32(0.002639)
        return f32(21.0 + f32(415.95) * math.sqrt(r)) if r >= 0 else f32(21.0)
    coefficients = [c for first, c in B_BANDS if u >= first][-1]
    return f32(poly(coefficients, m))


def type_j(m):
    m = limit(m, -6.159, 42.922)
    s = math.trunc((m + 10.0) * f32(0.1))
    centre, coefficients = J_BANDS[min(s, 4)]
    e = f32(m - f32(centre))
    return f32(poly(coefficients, e))


def code10(m):
    m = limit(m, 0.0, 38.564)
    # No constant term: T = m (a1 + m (a2 + ...)).
    return f32(poly(CODE10[1:], m) * m)


def tc_celsius(code, m):
    if code in NBS:
        low, high, a = NBS[code]
        x = f32(limit(m, low, high) * f32(0.001))
        return f32(poly(a, x))
    if code == 0:
        return type_b(m)
    if code == 4:
        return type_j(m)
    if code == 10:
        return code10(m)
    return ABSOLUTE_ZERO


def convert_units(t, unit):
    if unit == 1:
        return t
    if unit == 2:
        return f32(t * f32(1.8) + f32(32.0))
    if unit == 3:
        return f32(t - ABSOLUTE_ZERO)
    if unit == 4:
        return f32((t - ABSOLUTE_ZERO) * f32(1.8))
    return ABSOLUTE_ZERO


def tc_temp(volts, type_argument, unit_argument):
    m = f32(volts * f32(1000.0))
    return convert_units(tc_celsius(low16(type_argument), m), low16(unit_argument))


def rtd_temp(volts, unit_argument):
    r = f32(volts * f32(999.99994))
    if math.isnan(r) or r < 0:
        return ABSOLUTE_ZERO
    t = f32(f32(3367.8213) - f32(131.2838) * math.pow(f32(758.07568) - r, 0.5))
    if math.isnan(t) or t < 0:
        h = f32(t * f32(0.01))
        t = f32(h * h * h * (h - 1.0) * f32(0.0996) + t)
    return convert_units(t, low16(unit_argument))


# ---- cases ------------------------------------------------------------------------------------

TC_RANGES = {0: (-1.0, 13.814), 1: (0.0, 54.807), 2: (0.0, 18.504), 3: (-4.865, 20.869),
             4: (-6.159, 42.922), 5: (-0.0014716, 10.504691), 6: (-5.24275, 76.354454),
             10: (0.0, 38.564)}

TC_SPECIAL_MV = {
    0: [-100.0, -0.01, -0.002639, -0.0026, 0.0, 0.0005, 0.0319, 0.032, 0.0321, 0.4999, 0.5,
        0.5001, 3.4999, 3.5, 3.5001, 100.0],
    4: [-100.0, -0.001, 0.0, 0.001, 9.999, 10.0, 10.001, 19.999, 20.0, 29.999, 30.0, 39.999,
        40.0, 100.0],
}

UNITS = [1, 2, 3, 4]
BAD_UNITS = [0, 5, 65535, -1]
BAD_TYPES = [7, 8, 9, 11, 100, 65535, -1, 65536 + 7]


def sweep(low, high, points):
    span = high - low
    start, stop = low - 0.1 * span, high + 0.1 * span
    return [start + (stop - start) * i / (points - 1) for i in range(points)]


def volts_of(mv):
    return f32(mv / 1000.0)


def tc_cases():
    cases = []
    for code, (low, high) in TC_RANGES.items():
        mvs = sweep(low, high, 61) + [low, high] + TC_SPECIAL_MV.get(code, [])
        volts = [volts_of(mv) for mv in mvs]
        cases += [(code, 1, v) for v in volts]
        for unit in UNITS[1:] + BAD_UNITS:
            cases += [(code, unit, v) for v in volts[::8]]
        # Only the low 16 bits of either argument count.
        cases += [(code + 65536, 65537, v) for v in volts[::10]]
        cases += [(code - 65536, 3 - 65536, v) for v in volts[::10]]
    for code in BAD_TYPES:
        for unit in UNITS + BAD_UNITS:
            cases += [(code, unit, v) for v in (0.0, 0.01, -0.5)]
    return [(code, unit, v, tc_temp(v, code, unit)) for code, unit, v in cases]


def rtd_cases():
    volts = [f32(-0.01 + 0.76 * i / 76) for i in range(77)]
    volts += [f32(v) for v in (0.0, -0.0, -0.001, -1e-30, 0.01852, 0.1, 0.1385, 0.390, 0.758)]
    cases = [(unit, v) for unit in UNITS for v in volts]
    for unit in BAD_UNITS + [65537, 65536 + 4]:
        cases += [(unit, v) for v in volts[::9]]
    return [(unit, v, rtd_temp(v, unit)) for unit, v in cases]


def literal(x):
    assert math.isfinite(x), x
    text = "%.9g" % x
    if not any(ch in text for ch in ".e"):
        text += ".0"
    return text + "F"


def main():
    print("// Generated by tools/temperature_golden.py from the conversions' own description;")
    print("// regenerate with: python3 tools/temperature_golden.py > temperature_golden.inc")
    print("// TX_TcTemp: {type argument, unit argument, volts, expected}")
    print("constexpr TcGolden kTcGolden[] = {")
    for code, unit, v, expected in tc_cases():
        print("    {%d, %d, %s, %s}," % (code, unit, literal(v), literal(expected)))
    print("};")
    print("// TX_RtdTemp: {unit argument, volts, expected}")
    print("constexpr RtdGolden kRtdGolden[] = {")
    for unit, v, expected in rtd_cases():
        print("    {%d, %s, %s}," % (unit, literal(v), literal(expected)))
    print("};")


if __name__ == "__main__":
    main()
