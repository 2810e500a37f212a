#!/usr/bin/env python3
# Writes g_heapfield.prefab: rows of fur heaps across a 6-wide road, one 1.6-wide gap in each row.
import json

GAPS = [-1.5, 0.6, -0.9, 1.2, -0.6, 1.5, 0, -1.5, 0.3, 1.5, -0.3, -1.8, 0.0, 1.8, -0.6, 0.9, -1.2, 0.6,
        -1.8, 0.3, 1.8, -0.3, -1.5, 1.2, 0.0, -1.2, 1.5, -0.6, 0.9, -1.8]
SPACING, START = 5.0, 4.0
LENGTH = START + SPACING * len(GAPS) + 2


def box(name, pos, scale, mat, extra=(), tag=None, layer=None):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}},
                        {"type": "MeshRenderer", "fields": {"materials": [mat]}}] + list(extra)}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    return o


def row(r, gap):
    z, lo, hi = START + SPACING * r, gap - 0.8, gap + 0.8
    segs, x = [], -3.0
    while x < 3.0 - 1e-6:
        a, b = x, min(x + 1.0, 3.0)
        if b <= lo or a >= hi:
            segs.append((a, b))
        else:
            if a < lo:
                segs.append((a, lo))
            if b > hi:
                segs.append((hi, b))
        x = b
    trigger = {"type": "BoxCollider", "fields": {"isTrigger": True}}
    return [box(f"heap_{r}_{i}", [round((a + b) / 2, 3), 0.3, z], [round(b - a - 0.05, 3), 0.6, 0.8],
                "Materials/FurHeap_1.mat", [trigger], "FurHeap")
            for i, (a, b) in enumerate(segs) if b - a >= 0.2]


children = [{"name": "SP", "position": [0, 0, 0]}, {"name": "EP", "position": [0, 0, LENGTH]},
            box("Road", [0, -0.2, LENGTH / 2], [6, 0.4, LENGTH], "Materials/road.mat",
                [{"type": "BoxCollider", "fields": {"isTrigger": False}}], "Ground", "Ground"),
            box("Verge L", [-4.5, -0.25, LENGTH / 2], [3, 0.4, LENGTH], "Materials/grass.mat"),
            box("Verge R", [4.5, -0.25, LENGTH / 2], [3, 0.4, LENGTH], "Materials/grass.mat"),
            {"name": "heaps", "children": [h for r, g in enumerate(GAPS) for h in row(r, g)]}]
with open("g_heapfield.prefab", "w") as f:
    json.dump({"name": "g_heapfield", "children": children}, f, indent=1)


# g_rewarddoors.prefab: the four reward doors, one after another across the road.
DOOR_LENGTH = 28
doors = [{"name": "SP", "position": [0, 0, 0]}, {"name": "EP", "position": [0, 0, DOOR_LENGTH]},
         box("Road", [0, -0.2, DOOR_LENGTH / 2], [6, 0.4, DOOR_LENGTH], "Materials/road.mat",
             [{"type": "BoxCollider", "fields": {"isTrigger": False}}], "Ground", "Ground")]
for n in range(1, 5):
    z = 4 + 6 * (n - 1)
    doors.append({"name": f"door{n}", "tag": "RewardDoor", "position": [0, 1.5, z],
                  "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 3, 0.5]}}],
                  "children": [box("post L", [-3.1, 0, 0], [0.2, 3, 0.2], "Materials/finish.mat"),
                               box("post R", [3.1, 0, 0], [0.2, 3, 0.2], "Materials/finish.mat"),
                               box("lintel", [0, 1.5, 0], [6.4, 0.3, 0.2], "Materials/finish.mat")]})
with open("g_rewarddoors.prefab", "w") as f:
    json.dump({"name": "g_rewarddoors", "children": doors}, f, indent=1)
