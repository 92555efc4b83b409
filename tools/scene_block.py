"""A block of objects that a generator owns at the end of a scene's "objects", between
comment markers; the rest of the scene, other generators' blocks too, is left as it is."""
import json
import re


def write_block(scene, begin, end, objects):
    """Replaces the block between the lines `begin` and `end` of the file `scene` with
    `objects`, placed last in "objects"."""
    text = open(scene).read()
    text = re.sub(r",\n" + re.escape(begin) + r".*?" + re.escape(end), "", text, flags=re.S)
    body = ",\n".join("  " + json.dumps(o, indent=1).replace("\n", "\n  ") for o in objects)
    close = text.rindex("]")
    before = text[:close].rstrip()
    # After the last object, or on a line of its own after another block's end marker.
    joint = ",\n" if before.endswith("}") else "\n,\n"
    text = before + joint + begin + body + "\n" + end + " " + text[close:]
    open(scene, "w").write(text)
