#!/usr/bin/env python3
"""Writes a copy of the suite's sources whose string and character literals hold Shift-JIS
(CP932), as the product's compiler makes them, for a compiler that has no CP932 execution
character set (the fuzz configuration's clang).

    cp932_literals.py SOURCE_ROOT MIRROR_ROOT DIR...

Every .cpp, .h and .inc file below SOURCE_ROOT/DIR is copied to the same place below
MIRROR_ROOT; in its literals each character beyond ASCII becomes the octal escapes of its
CP932 bytes (an escape of three digits ends there, and a byte 0x5C is never taken for a
backslash). Comments and code stay as they are; u8, u, U and L literals are left alone. A copy
is written only when it differs, so that what did not change is not built again."""
import os
import sys

EXTS = (".cpp", ".h", ".inc")


def escape(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            out.extend("\\%03o" % b for b in ch.encode("cp932"))
    return "".join(out)


def plain(text):
    """A plain literal of the text: escaped where a plain literal needs it, CP932 escapes
    beyond ASCII."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + escape("".join(out)) + '"'


def convert(src):
    out = []
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(src[i:j])
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(src[i:j])
            i = j
        elif c == '"' or c == "'":
            # The identifier or number just before: a prefix, a raw marker or a digit separator.
            p = i - 1
            while p >= 0 and (src[p].isalnum() or src[p] == "_"):
                p -= 1
            prev = src[p + 1:i]
            if c == "'" and prev[:1].isdigit():
                out.append(c)
                i += 1
                continue
            if c == '"' and prev.endswith("R") and prev in ("R", "u8R", "uR", "UR", "LR"):
                d_end = src.find("(", i)
                delim = src[i + 1:d_end]
                close = src.find(")" + delim + '"', d_end)
                close = n if close < 0 else close + len(delim) + 2
                body = src[d_end + 1:close - len(delim) - 2]
                if prev != "R" or all(ord(ch) < 0x80 for ch in body):
                    out.append(src[i:close])
                else:
                    # Escapes mean nothing in a raw literal: it becomes plain literals, one
                    # a line, so that the lines after it keep their numbers.
                    out[-1] = out[-1][:-1]  # the R before it
                    lines = body.split("\n")
                    parts = [plain(line + ("\n" if k + 1 < len(lines) else "")) for k, line in enumerate(lines)]
                    out.append("\n".join(parts))
                i = close
                continue
            j = i + 1
            while j < n and src[j] != c and src[j] != "\n":
                j += 2 if src[j] == "\\" else 1
            j = min(j + 1, n)
            lit = src[i:j]
            out.append(lit if prev in ("u8", "u", "U", "L") else escape(lit))
            i = j
        else:
            j = i + 1
            while j < n and src[j] not in "\"'/":
                j += 1
            out.append(src[i:j])
            i = j
    return "".join(out)


def main():
    root, mirror, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    for d in dirs:
        for base, subdirs, files in os.walk(os.path.join(root, d)):
            subdirs[:] = [s for s in subdirs if not s.startswith(".") and not s.startswith("build")]
            for f in files:
                if not f.endswith(EXTS):
                    continue
                path = os.path.join(base, f)
                with open(path, encoding="utf-8", errors="surrogateescape") as fh:
                    text = fh.read()
                try:
                    made = convert(text)
                except UnicodeEncodeError:
                    made = text  # a character CP932 has not: as it is
                target = os.path.join(mirror, os.path.relpath(path, root))
                try:
                    with open(target, encoding="utf-8", errors="surrogateescape") as fh:
                        if fh.read() == made:
                            continue
                except OSError:
                    pass
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w", encoding="utf-8", errors="surrogateescape") as fh:
                    fh.write(made)


if __name__ == "__main__":
    main()
