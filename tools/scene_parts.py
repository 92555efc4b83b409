"""Pieces the scene generators share."""


def mesh(name, pos, scale, mesh_name="Cube", material="part", color=None, rot=None, shadows=True):
    """An object drawing `mesh_name` in `material` (tinted `color`) at `pos`, scaled `scale`."""
    fields = {"mesh": "mesh:" + mesh_name, "material": "material:" + material}
    if color:
        fields["color"] = color
    if not shadows:
        fields["castShadows"] = False
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t, "components": [{"type": "MeshRenderer", "fields": fields}]}
