"""Seeds for tmx_fuzzer: each fixture map (the malformed ones too), with the .tsx and .tx files it names appended after a
NUL byte each, as the fuzzer splits its input (see tmx_fuzzer.cpp).

    python3 tools/fuzz/make_corpus.py OUTPUT_DIR
"""
import os
import re
import sys

here = os.path.dirname(os.path.abspath(__file__))
maps = os.path.join(here, "..", "..", "tests", "data", "maps")
malformed = [os.path.join(here, "..", "..", "tests", "data", "malformed", kind) for kind in ("tmx", "tsx", "tx")]
examples = "/usr/share/doc/tiled/examples"


def first_reference(text, folder, pattern):
    match = re.search(pattern, text)
    if not match:
        return None
    path = os.path.join(folder, match.group(1))
    return open(path, "rb").read() if os.path.exists(path) else None


def seeds():
    folders = [maps] + [f for f in malformed if os.path.isdir(f)]
    folders += [examples, os.path.join(examples, "rpg")] if os.path.isdir(examples) else []
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not (name.endswith(".tmx") or name.endswith(".tmx.gz")):
                continue
            data = open(path, "rb").read()
            text = data.decode("utf-8", "replace")
            tsx = first_reference(text, folder, r'<tileset[^>]*source="([^"]+\.tsx)"')
            tx = first_reference(text, folder, r'template="([^"]+\.tx)"')
            if tsx is not None or tx is not None:
                data += b"\0" + (tsx or b"")
            if tx is not None:
                data += b"\0" + tx
            yield os.path.basename(folder) + "_" + name, data


if __name__ == "__main__":
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    count = 0
    for name, data in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        count += 1
    print("%d seeds in %s" % (count, out))
