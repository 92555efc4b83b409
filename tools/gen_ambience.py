#!/usr/bin/env python3
"""Writes each scene's ambience (the looping sounds of content/sounds/ambience/, made by
tools/gen_sounds.py) between the "ambience" markers at the end of its objects. Run it again
after editing, and after a generator that rewrites a whole scene (tools/gen_castle.py)."""
import os

from scene_block import write_block

SCENES = os.path.join(os.path.dirname(__file__), "..", "content", "scenes")
BEGIN = "  // ---- ambience (tools/gen_ambience.py) ----\n"
END = "  // ---- end of ambience ----\n"


def everywhere(name, clip, volume):
    """A loop heard as loud wherever the listener stands."""
    return {"name": name, "components": [{"type": "AudioSource", "fields": {
        "clip": "audio:ambience/" + clip, "loop": True, "playOnAwake": True, "volume": volume}}]}


def at(name, clip, volume, position, reach):
    """A loop that comes from `position`: full up to 2 m, silent from `reach` metres."""
    return {"name": name, "transform": {"position": position}, "components": [{"type": "AudioSource", "fields": {
        "clip": "audio:ambience/" + clip, "loop": True, "playOnAwake": True, "volume": volume,
        "spatialBlend": 1, "minDistance": 2, "maxDistance": reach}}]}


AMBIENCE = {
    # Open grassland round a camp fire: wind, birds by day, the fire's crackle near it.
    "BaseCamp": [everywhere("Ambience Wind", "wind", 0.3), everywhere("Ambience Birds", "birds", 0.25),
                 at("Ambience Camp Fire", "fire", 0.6, [0, 0.5, 0], 14)],
    # The camp at nightfall behind the title: wind and the fire close to the camera.
    "Title": [everywhere("Ambience Wind", "wind", 0.25), at("Ambience Camp Fire", "fire", 0.5, [0.6, 0.5, 4.2], 16)],
    # The hub: people talking all round, the fountain on the square, a few birds.
    "City": [everywhere("Ambience Town", "town", 0.3), everywhere("Ambience Birds", "birds", 0.12),
             at("Ambience Fountain", "water", 0.6, [0, 0.5, 0], 18)],
    # Indoors: birds faint outside the windows.
    "Classroom": [everywhere("Ambience Birds", "birds", 0.1)],
    # The shopping hall: shoppers' voices and the atrium's fountain.
    "Mall": [everywhere("Ambience Shoppers", "town", 0.25), at("Ambience Fountain", "water", 0.5, [0, 0.5, -2], 14)],
    # The dungeon's hum and dripping water.
    "Castle": [everywhere("Ambience Dungeon", "dungeon", 0.45)],
    # Rose's garden: birds over the hedges and the fountain in the middle.
    "Rose": [everywhere("Ambience Birds", "birds", 0.3), at("Ambience Fountain", "water", 0.5, [0, 0.5, 0], 14)],
    # The club room at dusk: birds faint outside the windows.
    "Class": [everywhere("Ambience Birds", "birds", 0.08)],
}


def main():
    for scene, objects in AMBIENCE.items():
        write_block(os.path.join(SCENES, scene + ".json"), BEGIN, END, objects)


if __name__ == "__main__":
    main()
