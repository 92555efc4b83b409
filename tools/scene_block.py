"""A block of objects that a generator owns at the end of a scene's "objects", between
comment markers; the rest of the scene is left as it is."""
import json
import re


def write_block(scene, begin, end, objects):
    """Replaces the objects between the lines `begin` and `end` of the file `scene` (or
    appends the block) with `objects`."""
    text = open(scene).read()
    text = re.sub(r",\n" + re.escape(begin) + r".*?" + re.escape(end), "", text, flags=re.S)
    body = ",\n".join("  " + json.dumps(o, indent=1).replace("\n", "\n  ") for o in objects)
    close = text.rindex("]")
    last = text.rindex("}", 0, close)
    text = text[:last + 1] + ",\n" + begin + body + "\n" + end + text[last + 1:].lstrip(",")
    open(scene, "w").write(text)
