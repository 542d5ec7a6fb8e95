#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs: the example parameter file and the inputs of the unit
tables, each in the layout its target reads. Usage: make_seed_corpus.py OUTPUT_DIRECTORY."""

import hashlib
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = open(os.path.join(HERE, "..", "examples", "params.txt"), "rb").read().split(b"\n")[:13]

# ---- Reader: a set-up byte, the console reply, then the parameter file ----

INTEGER_RECORDS = [
    "100", "+100", "0100", "-0", "2147483647", "-2147483648", "000000000000000000000042", "1,5", "7/", "7)",
    "\t  42  ", "-17   ! points", "2147483648", "-2147483649", "99999999999999999999999", "5-1", "1-2", "1+2",
    "1.0e2", "99.9", "-2.5", "-0.9", ".5e1", "1.0+2", "1.0-5", "1.5e", "2.5D1", "2.5q1", "3e9", "-3e9",
    "4294967297.5", "2147483648.0", "9223372036854774784.0", "9223372036854775808.0", "-9223372036854775808.0",
    "1e20", "1e308", "1e-400", "1e-99999999999999999999", "0e99999999999999999999", "1" + "0" * 1000 + ".0e-1000",
    "0." + "0" * 500 + "123e503", "1e309", "1e99999999999999999999", "1.0-2-3", "T", "t", ".TRUE.", ".false.",
    "Temp", "fish", "true,5", ",", " , 5", "/", "/5", "\"5\"", "3*7", "+3*7", "-3*7", "0*7", "2147483647*7",
    "3*1.5e1", "3*3e9", "3*T", "3*.f", "2*3*5", "3*", "3* 7", "3*\t7", "3*,7", "3*/", "2147483648*7", "1e1*1",
    "1-2*5", "3*'7'", "3**5", "3*)", "3*(1,2)", "3*x", "3*7a",
]
REAL_RECORDS = [
    "0.5", ".5", "5.e-1", "5E-1", "5d-1", "5D-1", "5q-1", "5Q-1", "5-1", "5", "1e", "1+5", "1.0+5", "+2.5E+1",
    "-1.5", "0,5", "-0", "-0.0e5", "0.1", "F", ".t", "'0.5'", "3.4028235e38", "-3.4028235e38", "3.4028236e38",
    "4e38", "1e39", "-1e39", "1e38", "1.17549435e-38", "1.17549421e-38", "1e-39", "2.2e-45", "1e-45", "-1e-45",
    "7.01e-46", "7.0e-46", "1e-46", "-1e-46", "1e-50", "1e1000000", "1e-1000000", "-1e-1000000", "0e1000000",
    "1e0000038", "1e0000039", "1e999999", "1e-999999", "1" + "0" * 38, "1" + "0" * 39,
    "1" + "0" * 2000 + ".5e-2000", "0." + "0" * 44 + "1", "1000000000000000000000000e-63", "16777217", "16777219",
    "144115196665790465", "144115213845659647", "144115196665790480", "144115196665790481", "3*0.5", "2*5-1",
    "3*F", "2.5*1", "3*'0.5'", "3*1e39",
]
NUMERIC_ERROR_RECORDS = [
    "1.2.3", "0.5;", "NaN", "Infinity", "12a", "N=100", "100! points", "\ufeff100", "1\0", ".e5", "5-e3", "e5",
    "+-5", "1e+-5", "+", "-", ".", "5-", "1e+", "1e-", "1e5e5", "1d2q3", "*5", ")", "(1.0,2.0)", "1e5.5", "1e.5",
    "1-2-3", "1e5-3", "1-2e5", ".-5", "'5'",
]
CONSOLE_RECORDS = [
    ["params.txt"], ["parameters.txt"], ["my file.txt"], ["'my file.txt'"], ["data/p.txt"], ["C:\\runs\\p.txt"],
    ["", "   ", "p.txt"], [","], ["/"], ["'my", "file'"],
]
PLANE_RECORDS = [
    ["xy"], ["XY"], ["x-y"], ["x y"], ["'xy'"], ["xy plane"], ["xy!"], ["2*'xy'"], ["2*\"xy\""], ["0*'xy'"],
    ["2*''"], ["2*'x", "y'"], ["2*"], ["2* 'xy'"], ["2*,"], ["2*/"], ["2*xy"], ["2*T"], ["2*3*'xy'"],
    ["99999999999*'xy'"],
]
OUTPUT_NAME_RECORDS = [
    ["inj.dat"], ["it's"], ["(a,b)"], [")x"], [".5;!"], ["*ab"], ["-2*'a'"], ["2a*'b'"], ["ab\0cd"], ["a\tb"],
    ["a,b"], ["a/b"], ["ab", "cd"], ["''"], ["\"\""], ["'it''s'"], ["\"say \"\"hi\"\"\""], ["'a\"b'"], ["\"a'b\""],
    ["'a, b/c\td'"], ["'ab'cd"], ["  'ab' 'cd'"], ["'my", "file'"], ["'runs\\", "inj.dat'"], ["'", "", "x'"],
    ["'a", "  b'"], ["'a''", "'b'"], ["v" * 2049], ["v" * 2050], ["'" + "v" * 2049 + "'"], ["'" + "v" * 2050 + "'"],
    ["'" + "'" * 4098 + "'"], ["'" + "v" * 1000, "v" * 1049 + "'"], ["'" + "v" * 1000, "v" * 1050 + "'"],
    ["'my file"], ["'it''"], ["2*'xy"],
]


def parameter_file(replaced_line, records, line_end=b"\n"):
    lines = list(EXAMPLE)
    lines[replaced_line:replaced_line + 1] = [r.encode("utf-8") for r in records]
    return line_end.join(lines) + line_end


def reader_seeds():
    reply = b"params.txt\n"
    typical = reply + b"\n".join(EXAMPLE) + b"\n"
    # The typical run under every way of requesting, delivering and ending the input.
    for set_up in (0x00, 0x01, 0x02, 0x05, 0x09, 0x0E, 0x15, 0x1C, 0x21, 0x42, 0x80, 0x85, 0xA3, 0xDD, 0xFF):
        yield bytes([set_up]) + typical
    for line in INTEGER_RECORDS:
        yield b"\x00" + reply + parameter_file(0, [line])
    for line in REAL_RECORDS:
        yield b"\x00" + reply + parameter_file(2, [line])
    for line in NUMERIC_ERROR_RECORDS:
        yield b"\x00" + reply + parameter_file(0, [line])
        yield b"\x00" + reply + parameter_file(2, [line])
    for records in CONSOLE_RECORDS:
        yield b"\x00" + "\n".join(records).encode() + b"\n" + b"\n".join(EXAMPLE) + b"\n"
    for records in PLANE_RECORDS:
        yield b"\x00" + reply + parameter_file(1, records)
    for records in OUTPUT_NAME_RECORDS:
        yield b"\x00" + reply + parameter_file(12, records)
    # Records: line ends, the end-of-file byte, blank lines, a short file, a byte-order mark.
    yield b"\x00" + reply.replace(b"\n", b"\r\n") + parameter_file(99, [], b"\r\n")
    yield b"\x00" + reply + b"\n".join(EXAMPLE[:5]) + b"\n\x1a\n" + b"\n".join(EXAMPLE[5:]) + b"\n"
    yield b"\x00" + reply + b"\n".join(EXAMPLE[:5]) + b"\n\x1a\r\n" + b"\n".join(EXAMPLE[5:])
    yield b"\x00" + reply + b"\x1ax\n" + b"a\r\r\nb\rc\n"
    yield b"\x00" + reply + b"\n\n  \n\t\n".join(EXAMPLE)
    yield b"\x00" + reply + b"\n".join(EXAMPLE[:12]) + b"\n\n   \n"
    yield b"\x00" + reply + b"\xef\xbb\xbf" + b"\n".join(EXAMPLE) + b"\n"
    yield b"\x00" + reply + b"1 2\n\n  \n\t\n3,4\n'ab\ncd' 9\n'ef'\n'gh'\n,5\n6\n3*\n8\n"
    yield b"\x00" + b"name\nrest of input"
    yield b"\x00" + reply + b"\n".join(EXAMPLE)  # the last line without a line end


# ---- Number fields: width, digits, integer width, then words ----

FLOATS = [
    1.0, -1.0, 0.0, -0.0, -0.0254, 300.0, 1.0e-6, 12345.678, 9.778443, -0.22155674, 0.1, 1.0e10, 1.03125, 1.09375,
    12344.5, 12345.5, 0.00390625, 99998.5, 99999.5, -99999.5, 9.99997, -9.99997, 100000.0, 99999.0, 19.778442,
    0.0001, 5.0, 1.5, 2.5,
]
FLOAT_BITS = [0x3F7FFFFF, 0x3F800001, 0x7F7FFFFF, 0xFF7FFFFF, 0x00800000, 0x007FFFFF, 0x000116C2, 0x00000001,
              0x80000001, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7F800001, 0x7FFFFFFF]
DOUBLES = [
    8.862269056440426e-4, 0.886226925452758, 0.1234, -0.5, 1.0, 1234567.0, 123456789012345.0, 0.05, 1.0e20,
    -1.0e-300, 0.1, 0.0625, 0.099609375, 0.75, -0.123456789012345, 99999999999999.0, 1.0e15, 99999999999999.984375,
    999999999999999.875, 10.0 - 2.0 ** -49, 123456789012345.5, 123456789012344.5, 12345678901234.25,
    12345678901234.75, 999999999999999.5, 999999999999998.5, 1000000000000000.5, 1000000000000001.5,
    0.09999999999999999, 0.0, -0.0, math.inf, -math.inf,
]
DOUBLE_BITS = [0x3FB9999999999999, 0x7FEFFFFFFFFFFFFF, 0x0010000000000000, 0x0000000000000001, 0x8000000000000001,
               0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001]
INTEGERS = [2, 0, -12, 99999, -9999, -99999, 100000, 1000000, -2147483648, 11, 97, -2 ** 63, 2 ** 63 - 1, 7, -1, 10]
# (width, digits) of the tables' other exponent fields, as the target's first two bytes give them.
FIELD_SHAPES = [(12, 4), (10, 3), (8, 0), (6, 0), (11, 4), (12, 6), (14, 6), (30, 20), (9, 4), (12, -1), (4, 4),
                (3, 4), (0, 4)]


def number_field_seeds():
    words = [struct.pack("<f", f) for f in FLOATS] + [struct.pack("<I", b) for b in FLOAT_BITS]
    doubles = [struct.pack("<d", d) for d in DOUBLES] + [struct.pack("<Q", b) for b in DOUBLE_BITS]
    integers = [struct.pack("<q", i) for i in INTEGERS]
    for index, (width, digits) in enumerate(FIELD_SHAPES):
        head = bytes([width + 2, digits + 3, (5 + index) % 26])
        yield head + b"".join(words[index * 3:index * 3 + 3] + words[-(index % 4 + 1):])
    for index, word in enumerate(doubles):
        yield bytes([14, 7, (index % 23) + 2]) + word
    for index, word in enumerate(integers):
        yield bytes([14, 7, [7, 8, 21, 22, 24, 3, 1][index % 7]]) + word


# ---- Names ----

OUTPUT_NAMES = ["inj.dat", "runs.2\\inj.dat", ".\\runs\\inj.dat", "..\\inj.dat", "noextension", "a.b.c", "",
                "x" * 39 + ".dat", "x" * 44 + ".", "\0" * 45, "x" * 50 + ".dat"]
CONNECT_NAMES = [
    "params.txt", "   p.txt   ", "p.txt\0\0 \0", "          ", "\0" * 10, "my file   ", "CON", "con.dat", "CONOUT$",
    "conout$.txt", "user", "CONIN$", "Err", "err.log", "NUL", "nul.txt", "PRN", "AUX", "aux.x", "LINE", "line.x",
    "com3.dat", "LPT2", "lpt2.txt", "nul.a.b", "COM5", "console", "inj.dat", "./p.txt", "a//b/./c",
    "missing/../p.txt", "../p.txt", "/x/../../y", "/", "/..", "sub/", ".\\_origin.dat", "a\0b", "x" * 5000,
    "/".join([".."] * 40) + "/z",
]


# ---- injplot's records: a set-up byte (fields, block size, parsers), then a file's body ----

RECORD_5 = ("( (   4.9823E-01   4.9557E-01   0.0000E+00   1.0000E+00   0.0000E+00   0.0000E+00   1.0000E-05"
            "   3.0000E+02   1.0000E-07 ) )")
RECORD_9 = ("( (   4.98226583E-01   4.95568633E-01   0.00000000E+00   1.00000000E+00   0.00000000E+00"
            "   0.00000000E+00   9.99999975E-06   3.00000000E+02   1.00000001E-07 ) )")
RECORD_LINES = [
    RECORD_5, RECORD_5.replace("4.9823E-01", "4.9912E-01"), RECORD_5.replace("4.9823E-01", "-4.4311E-03"), RECORD_9,
    "(( 1.0 2.0 3.0 0 0 0 1e-5 300 1e-7 ) injection-0 )", "((1 2 3 4 5 6 7 8 9))", "(\t(1 2.5 3 4 5 6 7 8 9) )",
    "( ( 1.0-300 2.5D+00 3 4 5 6 7 8 9 ) )", "( ( NaN -Infinity inf 4 5 6 7 8 9 ) )", "( ( 1 2 3 4 ) )",
    "( ( 1 2 3 4 5 6 7 8 9 10 ) )", "( ( 1 2 3 4 5 6 7 8 abc ) )", "( ( 1 2 1e999 4 5 6 7 8 9 ) )",
    "( ( 1 2 3 4 5 6 7 8 9 ) ) )", "( ( 1 2 3 4 5 6 7 8 9 ) ) name", "   1 2 3 4 5 6 7 8 9 ) )",
    "( (  1 2 3 4 5 6 7 8 9 )", "( ( 1 ( 2 ) 3 4 5 6 7 8 9 10 ) )", "()", "(( ))", "   ", "",
    "( ( 1e-320 1e-400 0.00000000000000000001 4 5 6 7 8 9 ) )", "( ( 9007199254740993 .5 5. 4 5 6 7 8 9 ) )",
    "( ( +1.5E+1 -0.0 1.0+2 4 5 6 7 8 9 ) )", "( ( 1 2 3\x00 4 5 6 7 8 9 ) )",
]


def record_seeds():
    for index, line in enumerate(RECORD_LINES):
        body = line.encode("latin-1").decode("unicode_escape").encode("latin-1")
        # Nine fields, every block size in turn, one parser or two.
        yield bytes([6 | ((index % 8) << 4) | (0x80 if index % 3 == 0 else 0)]) + body + b"\n" + body + b"\r\n"
    rows = "".join(RECORD_5.replace("4.9823E-01", "4.%04dE-01" % (9823 + k)) + "\r\n" for k in range(40))
    for block in range(8):
        yield bytes([6 | (block << 4) | 0x80]) + rows.encode()
    yield bytes([0]) + b"( ( 1 2 3 ) )\n\n( ( 4 5 6 ) )"  # three fields, no line feed at the end


# ---- injplot's files of every format: a set-up byte (prefix, blocks, threads, order), then a file ----

FOAM_HEADER = ("FoamFile\n{\n    version     2.0;\n    format      ascii;\n    class       dictionary;\n"
               "    object      parcelInjectionProperties;\n}\n")
KINEMATIC_ROWS = "".join("(%g 0.5 0) (2 0 -1) 1E-04 1.0000E+03 1.0000E-03\n" % (0.25 * k) for k in range(6))
REACTING_ROWS = "".join("(%g 0.5 0) (2 0 -1) 1E-04 1000 1E-03 300 4200 (0 1 0) () (1) ()\n" % (0.25 * k)
                        for k in range(4))
CSV_HEADER = "injector,x (m),y (m),z (m),u (m/s),v (m/s),w (m/s),d (m),T (K),mdot (kg/s)\n"
CSV_ROWS = ("core,0.25,0.5,0,2,0,-1,1e-05,300,1e-07\n\"ring, \"\"outer\"\"\nlower\",0.5,0.5,0,2,0,-1,1e-05,300,1e-07\n"
            "core,0.75,0.5,0,2,0,-1,1e-05,300,1e-07\r\n")
FILES = [
    FOAM_HEADER + "// (x y z) (u v w) d rho mDot\n(\n" + KINEMATIC_ROWS + ");\n",
    "/*---*\\\n  banner\n\\*---*/\n" + FOAM_HEADER + "6\n(\n" + KINEMATIC_ROWS + ")\n// end\n",
    FOAM_HEADER + "(\n" + REACTING_ROWS + ");\n",
    FOAM_HEADER + "(\n" + KINEMATIC_ROWS + "(0 0\n1) (0 0 0) 1 1 1\n);\n",  # a torn row
    FOAM_HEADER + "3\n(\n" + KINEMATIC_ROWS[:80] + ");\n",  # a count that does not match
    "(\n" + KINEMATIC_ROWS + ");\n",  # no header
    CSV_HEADER + CSV_ROWS,
    "\ufeffX,y,Z,mass-flow\n1,2,3,4\n5,6,7,8\n",
    CSV_HEADER + "core,1,2\n",
    "( x y z mass-flow )\n( ( 1 2 3 4 ) )\n( ( 2 2 3 4 ) )\n",
]


def file_seeds():
    for index, text in enumerate(FILES):
        yield bytes([(index % 8) << 2 | (0x20 if index % 2 else 0) | ((index % 4) << 6)]) + text.encode()
    # Rows alone, after each prefix.
    yield bytes([1 | 0x20 | 0x40]) + (KINEMATIC_ROWS + ");\n").encode()
    yield bytes([2 | (1 << 2)]) + CSV_ROWS.encode()
    yield bytes([3 | (2 << 2) | 0x20]) + (KINEMATIC_ROWS[:80] + ")\n").encode()


def main():
    out = sys.argv[1]
    targets = {
        "injection_records": list(record_seeds()),
        "record_files": list(file_seeds()),
        "free_form_reader": list(reader_seeds()),
        "number_fields": list(number_field_seeds()),
        "companion_file_name": [n.encode() for n in OUTPUT_NAMES],
        "name_handling": [n.encode() for n in CONNECT_NAMES],
    }
    for target, seeds in targets.items():
        directory = os.path.join(out, target)
        os.makedirs(directory, exist_ok=True)
        for seed in seeds:
            with open(os.path.join(directory, hashlib.sha1(seed).hexdigest()), "wb") as f:
                f.write(seed)
        print(f"{target}: {len(seeds)} seeds")


if __name__ == "__main__":
    main()
