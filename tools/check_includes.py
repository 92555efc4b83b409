#!/usr/bin/env python3
"""Checks the include layering: engine/ never includes game/, and a game/ folder
includes only the game/ folders before it in LAYERS (see the README). game/register.*
calls every folder's Register and may include them all. Prints each include against
the order and exits 1 when there is one. Usage: tools/check_includes.py [root]"""
import pathlib
import re
import sys

# Lowest first; keep in step with the README's "Layering" section.
LAYERS = ["core", "combat", "control", "settings", "enemies", "items", "quests", "flow", "events",
          "companions", "vehicles", "world"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^/"]+)/')
SOURCES = ("*.h", "*.cpp")


def violations(root):
    found = []
    for area in ("engine", "game"):
        for pattern in SOURCES:
            for path in sorted((root / area).rglob(pattern)):
                rel = path.relative_to(root)
                parts = rel.parts
                for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    where = f"{rel}:{n}: {line.strip()}"
                    if area == "engine":
                        found.append(f"{where}  (engine/ never includes game/)")
                    elif len(parts) == 2:
                        continue  # game/register.*: the one place that names every folder
                    elif parts[1] not in LAYERS:
                        found.append(f"{where}  (game/{parts[1]}/ is not in the layering order)")
                    elif target not in LAYERS or LAYERS.index(target) > LAYERS.index(parts[1]):
                        found.append(f"{where}  (game/{parts[1]}/ may not include game/{target}/)")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = violations(root)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} include(s) against the layering order (README, Layering)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
