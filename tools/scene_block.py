"""A block of objects that a generator owns in a scene's "objects", between comment
markers; the rest of the scene, other generators' blocks too, is left as it is."""
import json
import re


def write_block(scene, begin, end, objects):
    """Writes `objects` between the lines `begin` and `end` of the file `scene`: in the
    block's own place when the scene has it (so rewriting one block moves no other), else
    as a new block placed last in "objects"."""
    text = open(scene).read()
    body = ",\n".join("  " + json.dumps(o, indent=1).replace("\n", "\n  ") for o in objects)
    found = re.search(re.escape(begin) + r".*?" + re.escape(end), text, flags=re.S)
    if found:
        # A comma that joins a later block may sit after this block's last object: keep it.
        old = found.group(0)
        joint = old[old.rfind("}") + 1:-len(end)] if "}" in old else "\n"
        text = text[:found.start()] + begin + body + joint + end + text[found.end():]
    else:
        block = begin + body + "\n" + end
        close = text.rindex("]")
        before = text[:close].rstrip()
        # After the last object, or on a line of its own after another block's end marker.
        joint = ",\n" if before.endswith("}") else "\n,\n"
        text = before + joint + block + " " + text[close:]
    open(scene, "w").write(text)
