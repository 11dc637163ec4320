"""The one way every generator writes its committed output.

    emit("picgen", [(path, data), ...], sys.argv)

writes each file whose content changed and answers 0. With --check in argv it
writes nothing in the tree: it regenerates every file into a temporary
folder, compares it with the committed one and answers 1 (naming the stale
files and keeping the fresh copies for a diff) when any differs.
"""
import os
import shutil
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def emit(tool, outputs, argv):
    if "--check" not in argv[1:]:
        for path, data in outputs:
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old != data:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
        return 0
    fresh = tempfile.mkdtemp(prefix=tool + "-")
    stale = []
    for path, data in outputs:
        rel = os.path.relpath(path, ROOT)
        copy = os.path.join(fresh, rel)
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        with open(copy, "wb") as f:
            f.write(data)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != open(copy, "rb").read():
            stale.append(rel)
    if stale:
        print(f"{tool}: stale, run tools/{tool}/{tool}.py: {', '.join(stale)} "
              f"(fresh copies in {fresh})", file=sys.stderr)
        return 1
    shutil.rmtree(fresh)
    print(f"{tool}: committed output is current")
    return 0
