#!/usr/bin/env python3
"""Turns a tab-separated text table into a C++ source file.

Each data line is: row number, then one text per column, separated by tabs.
Lines that are empty or start with '#' are skipped. Inside a text, the escapes
\\n (line feed), \\r (carriage return), \\t (tab) and \\\\ (backslash) stand for
the characters they name. Rows that the file does not list are empty.

The output defines
    const char* const <name>[<rows>][<cols>]
in the given namespace, every text as UTF-8 bytes.
"""
import argparse
import sys


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text):
                sys.exit(f"{where}: lone backslash at end of text")
            nxt = text[i + 1]
            mapping = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}
            if nxt not in mapping:
                sys.exit(f"{where}: unknown escape \\{nxt}")
            out.append(mapping[nxt])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def cpp_literal(text):
    parts = []
    for byte in text.encode("utf-8"):
        if byte == 0x22:
            parts.append('\\"')
        elif byte == 0x5C:
            parts.append("\\\\")
        elif 0x20 <= byte < 0x7F and byte != 0x3F:  # '?' escaped against trigraphs
            parts.append(chr(byte))
        else:
            parts.append(f"\\{byte:03o}")
    return '"' + "".join(parts) + '"'


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--input", required=True)
    ap.add_argument("--output", required=True)
    ap.add_argument("--namespace", required=True)
    ap.add_argument("--name", required=True)
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--cols", type=int, required=True)
    args = ap.parse_args()

    table = [[""] * args.cols for _ in range(args.rows)]
    seen = set()
    with open(args.input, encoding="utf-8") as f:
        for lineNo, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{args.input}:{lineNo}"
            fields = line.split("\t")
            try:
                row = int(fields[0])
            except ValueError:
                sys.exit(f"{where}: first field is not a row number")
            if not 0 <= row < args.rows:
                sys.exit(f"{where}: row {row} outside 0..{args.rows - 1}")
            if row in seen:
                sys.exit(f"{where}: row {row} listed twice")
            seen.add(row)
            texts = fields[1:]
            if len(texts) > args.cols:
                sys.exit(f"{where}: {len(texts)} texts, at most {args.cols}")
            for col, text in enumerate(texts):
                table[row][col] = unescape(text, where)

    with open(args.output, "w", encoding="ascii") as out:
        out.write(f"// Generated from {args.input.split('/')[-1]}; do not edit.\n")
        out.write(f"namespace {args.namespace} {{\n")
        out.write(f"extern const char* const {args.name}[{args.rows}][{args.cols}];\n")
        out.write(f"const char* const {args.name}[{args.rows}][{args.cols}] = {{\n")
        for row in table:
            out.write("    {" + ", ".join(cpp_literal(t) for t in row) + "},\n")
        out.write("};\n}\n")


if __name__ == "__main__":
    main()
