#!/usr/bin/env python3
"""Writes the skin room: content/skinroom.prefab and its materials, door animation and icon atlas.

The room is laid out in its own space: the track ends at the origin, +z runs into room 1 through
doorway 1; room 2 stands to its right, entered through doorway 2, with a passage between the two.
Run it again after changing the layout: python3 content/skinroom/make_skinroom.py
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
TABLE = os.path.join(CONTENT, "tables", "src", "skinroom.json")
SKINS = os.path.join(CONTENT, "tables", "src", "SkinInfoCfg.json")

ROOM = "skinroom"  # folder of the room's own assets in the catalogue
ATLAS = ROOM + "/skinroom_icons.spriteatlas"
UI_ATLAS = "ui/UI Sprite Atlas.spriteatlas"

SIZE = 12.0  # each room is SIZE x SIZE
WALL_H = 2.6
WALL_T = 0.3
DOOR_W = 3.0
ROOM2_X = SIZE  # room 2's centre line is this far right of room 1's

# Skin pads: (skin id, room, x, z); NPCs stand behind their rings, facing the camera.
SKIN_PADS = [
    (1, 1, -4.6, 10.2), (2, 1, -2.3, 10.2), (3, 1, 0.0, 10.2), (4, 1, 2.3, 10.2), (5, 1, 4.6, 10.2),
    (6, 2, ROOM2_X - 4.6, 10.2), (7, 2, ROOM2_X - 2.3, 10.2), (8, 2, ROOM2_X, 10.2),
    (10, 2, ROOM2_X + 2.3, 10.2), (11, 2, ROOM2_X + 4.6, 10.2), (12, 2, ROOM2_X + 4.6, 6.6),
]
# Areas: id -> (room, centre x, centre z, facing yaw of the furniture).
AREAS = {1: (1, -3.4, 4.6), 2: (1, 3.4, 4.6), 3: (2, ROOM2_X - 1.5, 4.4)}
# The NPC of this skin dances at its special point once this area reaches this level.
SPECIAL = {3: (1, 2), 8: (3, 2)}


def png(name, size, pixel):
    """Writes a square RGBA picture, `pixel(u, v)` giving (r, g, b, a) for u, v in -1..1."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = 1 - (y + 0.5) / size * 2
            rows.extend(max(0, min(255, int(c))) for c in pixel(u, v))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.join(HERE, "textures"), exist_ok=True)
    with open(os.path.join(HERE, "textures", name + ".png"), "wb") as f:
        f.write(data)
    with open(os.path.join(HERE, "textures", name + ".sprite"), "w") as f:
        json.dump({"texture": ROOM + "/textures/" + name + ".png", "pixelsPerUnit": size}, f)
        f.write("\n")
    return ROOM + "/textures/" + name + ".sprite"


def soft(d, edge=0.04):
    """Coverage of a shape at signed distance d (inside < 0), antialiased over `edge`."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def ring_pixel(u, v):
    r = math.hypot(u, v)
    return (255, 255, 255, 255 * soft(abs(r - 0.86) - 0.1))


def coin_pixel(u, v):
    r = math.hypot(u, v)
    inner = r < 0.72
    return (255, 200, 61, 255 * soft(r - 0.95)) if inner else (201, 138, 18, 255 * soft(r - 0.95))


def video_pixel(u, v):
    box = max(abs(u) - 0.9, abs(v) - 0.62)
    tri = max(-u - 0.25, u - 0.35, abs(v) - (0.35 - u) * 0.55)
    a = 255 * soft(box)
    return (255, 255, 255, a) if tri < 0 else (255, 79, 94, a)


def star_pixel(u, v):
    ang = math.atan2(v, u)
    r = math.hypot(u, v)
    edge = 0.55 + 0.4 * (0.5 + 0.5 * math.cos(5 * (ang - math.pi / 2)))
    return (255, 79, 123, 255 * soft(r - edge))


SPR = {"ring": png("pad_ring", 128, ring_pixel), "coin": png("pad_coin", 64, coin_pixel),
       "video": png("pad_video", 64, video_pixel), "star": png("new_star", 64, star_pixel)}


def mat(name, color, shader="Standard"):
    path = os.path.join(HERE, "materials", name + ".mat")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump({"shader": shader, "color": color}, f)
        f.write("\n")
    return ROOM + "/materials/" + name + ".mat"


M = {
    "floor1": mat("floor_wood", "#E8C79A"),
    "floor2": mat("floor_tile", "#BFE3F2"),
    "wall": mat("wall_cream", "#FFF1DC"),
    "wall_front": mat("wall_front", "#FFE2C2"),
    "wall2": mat("wall_mint", "#E3F6EC"),
    "trim": mat("trim_white", "#FFFFFF"),
    "door": mat("door_wood", "#B9784A"),
    "plug": mat("doorway_shut", "#D9C6AE"),
    "rug": mat("rug_pink", "#FF9EC4"),
    "sofa": mat("sofa_teal", "#3FB8AF"),
    "cushion": mat("cushion_yellow", "#FFD45C"),
    "tv": mat("tv_black", "#2B2B33"),
    "screen": mat("tv_screen", "#5CC8FF"),
    "lamp": mat("lamp_gold", "#F2C14E"),
    "shade": mat("lamp_shade", "#FFF6D6"),
    "bed": mat("bed_frame", "#8E5A3C"),
    "sheet": mat("bed_sheet", "#C8B6FF"),
    "wardrobe": mat("wardrobe", "#A86E48"),
    "mirror": mat("mirror_glass", "#D8F4FF"),
    "pool": mat("pool_water", "#38B6FF"),
    "pool_rim": mat("pool_rim", "#F4F4F4"),
    "sunbed": mat("sunbed", "#FF8A5C"),
    "trunk": mat("palm_trunk", "#9C6B3E"),
    "leaf": mat("palm_leaf", "#3DBA5A"),
    "apron": mat("apron_sand", "#F0D9A8"),
    "gold": mat("gold_piece", "#FFC83D"),
    "finish_a": mat("finish_white", "#FFFFFF"),
    "finish_b": mat("finish_black", "#333333"),
    "sign": mat("sign_board", "#6A4C9C"),
    "ring_white": mat("ring_white", "#FFFFFFB0", "Sprites/Ring"),
    "ring_blue": mat("ring_blue", "#3D8BFF", "Sprites/Ring"),
    "ring_green": mat("ring_green", "#35D06A", "Sprites/Ring"),
}


def node(name, pos=(0, 0, 0), rot=None, scale=None, comps=None, children=None, active=True, tag=None,
         layer=None):
    n = {"name": name, "position": [round(v, 3) for v in pos]}
    if rot:
        n["rotation"] = {"euler": list(rot)}
    if scale:
        n["scale"] = [round(v, 3) for v in scale]
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def shape(name, prim, pos, scale, material, collider=False, rot=None, layer=None, tag=None, active=True):
    comps = [{"type": "MeshFilter", "fields": {"primitive": prim}},
             {"type": "MeshRenderer", "fields": {"materials": [material]}}]
    if collider:
        comps.append({"type": "BoxCollider", "fields": {"isTrigger": False}})
    return node(name, pos, rot, scale, comps, active=active, layer=layer, tag=tag)


def box(name, pos, scale, material, **kw):
    return shape(name, "Box", pos, scale, material, **kw)


def wall(name, pos, scale, material):
    return box(name, pos, scale, material, collider=True, layer="Ground")


def text(name, pos, txt, size=60, color="#FFFFFF", rot=(55, 0, 0), char=0.1, active=True):
    return node(name, pos, rot, comps=[{"type": "TextMesh", "fields": {
        "text": txt, "fontSize": size, "characterSize": char, "anchor": "MiddleCenter",
        "alignment": "Center", "color": color}}], active=active)


def sprite(name, pos, spr, material=None, scale=1.0, rot=(90, 0, 0), color=None, active=True):
    fields = {"sprite": spr}
    if material:
        fields["materials"] = [material]
    if color:
        fields["color"] = color
    return node(name, pos, rot, (scale, scale, scale), [{"type": "SpriteRenderer", "fields": fields}],
                active=active)


def pad(name, pos, kind, label="", rot_y=0, decoration=None):
    """A pad: the rings on the floor, its icons and labels, and the trigger the runner stands in."""
    kids = [
        sprite("wihte", (0, 0.03, 0), SPR["ring"], M["ring_white"], 1.9),
        sprite("green", (0, 0.04, 0), SPR["ring"], M["ring_green"], 1.9),
        sprite("blue", (0, 0.05, 0), SPR["ring"], M["ring_blue"], 1.6, active=False),
        sprite("ui_Purple", (-0.62, 0.07, -0.05), SPR["coin"], scale=0.55, rot=(60, 0, 0),
               active=kind in ("gold", "ad", "deco")),
        sprite("ui_video", (0, 0.45, 0), SPR["video"], scale=0.9, rot=(55, 0, 0), active=False),
        text("Text (TMP)", (0.12, 0.08, -0.05), label, 42, "#FFFFFF",
             rot=(70, 0, 0)),
        text("USE", (0, 0.08, -0.05), "使用", 44, "#FFFFFF", rot=(70, 0, 0), active=False),
        text("BEUSING", (0, 0.08, -0.05), "使用中", 40, "#3D8BFF", rot=(70, 0, 0), active=False),
    ]
    fields = {}
    if kind == "ad":
        fields["getDiamondsByAds"] = 200
    if decoration:
        fields["unlockDecoration"] = decoration
    comps = [{"type": "Landmask", "fields": fields},
             {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.0, 1.6], "center": [0, 0.5, 0]}}]
    return node(name, pos, (0, rot_y, 0), comps=comps, children=kids)


# ---- decorations: each a function giving the decoration's shapes in its own space
def sofa():
    return [box("seat", (0, 0.3, 0), (2.2, 0.5, 0.9), M["sofa"]), box("back", (0, 0.8, 0.38), (2.2, 0.8, 0.25), M["sofa"]),
            box("armL", (-1.05, 0.5, 0), (0.25, 0.6, 0.9), M["sofa"]), box("armR", (1.05, 0.5, 0), (0.25, 0.6, 0.9), M["sofa"]),
            box("cushion", (-0.5, 0.7, 0.1), (0.5, 0.4, 0.2), M["cushion"]),
            box("rug", (0, 0.01, -1.2), (2.6, 0.02, 1.6), M["rug"])]


def tv():
    return [box("stand", (0, 0.3, 0), (1.6, 0.6, 0.5), M["wardrobe"]), box("tv", (0, 1.05, 0.05), (1.5, 0.9, 0.1), M["tv"]),
            box("screen", (0, 1.05, -0.01), (1.35, 0.75, 0.02), M["screen"])]


def lamp():
    return [shape("foot", "Cylinder", (0, 0.03, 0), (0.45, 0.03, 0.45), M["lamp"]),
            shape("pole", "Cylinder", (0, 0.8, 0), (0.08, 0.8, 0.08), M["lamp"]),
            shape("shade", "Cylinder", (0, 1.65, 0), (0.6, 0.25, 0.6), M["shade"])]


def bed():
    return [box("frame", (0, 0.25, 0), (1.6, 0.4, 2.2), M["bed"]), box("sheet", (0, 0.5, -0.1), (1.5, 0.15, 1.9), M["sheet"]),
            box("head", (0, 0.7, 1.05), (1.6, 1.0, 0.15), M["bed"]), box("pillow", (0, 0.62, 0.75), (1.0, 0.15, 0.35), M["trim"])]


def wardrobe():
    return [box("body", (0, 1.1, 0), (1.4, 2.2, 0.6), M["wardrobe"]), box("split", (0, 1.1, -0.31), (0.04, 2.0, 0.02), M["bed"]),
            box("knobL", (-0.12, 1.1, -0.32), (0.06, 0.15, 0.04), M["lamp"]), box("knobR", (0.12, 1.1, -0.32), (0.06, 0.15, 0.04), M["lamp"])]


def mirror():
    return [box("frame", (0, 1.0, 0), (0.9, 1.8, 0.1), M["lamp"]), box("glass", (0, 1.0, -0.06), (0.75, 1.6, 0.02), M["mirror"])]


def pool():
    return [box("rim", (0, 0.08, 0), (4.0, 0.16, 2.6), M["pool_rim"]), box("water", (0, 0.12, 0), (3.6, 0.1, 2.2), M["pool"])]


def sunbed():
    return [box("bed", (0, 0.3, 0), (0.8, 0.12, 1.8), M["sunbed"]), box("back", (0, 0.55, 0.75), (0.8, 0.12, 0.6), M["sunbed"], rot=(-40, 0, 0)),
            box("legs", (0, 0.12, 0), (0.7, 0.24, 1.6), M["trim"])]


def palm():
    return [shape("trunk", "Cylinder", (0, 1.2, 0), (0.3, 1.2, 0.3), M["trunk"]),
            box("leaf1", (0.6, 2.45, 0), (1.4, 0.08, 0.45), M["leaf"], rot=(0, 0, -20)),
            box("leaf2", (-0.6, 2.45, 0), (1.4, 0.08, 0.45), M["leaf"], rot=(0, 0, 20)),
            box("leaf3", (0, 2.45, 0.6), (0.45, 0.08, 1.4), M["leaf"], rot=(20, 0, 0)),
            box("leaf4", (0, 2.45, -0.6), (0.45, 0.08, 1.4), M["leaf"], rot=(-20, 0, 0))]


DECO = {"sofa": (sofa, (0, 0, 1.0)), "tv": (tv, (0, 0, -2.2)), "lamp": (lamp, (-1.7, 0, 1.3)),
        "bed": (bed, (0.4, 0, 1.0)), "wardrobe": (wardrobe, (-1.4, 0, 1.4)), "mirror": (mirror, (1.7, 0, -1.2)),
        "pool": (pool, (0, 0, 0)), "sunbed": (sunbed, (2.9, 0, 0.3)), "palm": (palm, (-2.9, 0, 1.2))}


def area_node(area_id, rows):
    room, cx, cz = AREAS[area_id]
    kids = []
    for row in sorted(rows, key=lambda r: r["lv"]):
        build, at = DECO.get(row["propName"], (lambda: [box("block", (0, 0.4, 0), (1, 0.8, 1), M["trim"])], (0, 0, 0)))
        deco = node(row["propName"] + "_deco", comps=[{"type": "UnlockDecoration"}], children=build())
        # The pad lies in front of where its decoration will stand, so the runner is not inside it.
        pad_at = (0, 0, -2.0) if row["propName"] == "pool" else (0, 0, -1.6)
        path = "areas/area%d/%s/%s_deco" % (area_id, row["propName"], row["propName"])
        kids.append(node(row["propName"], at, children=[deco, pad("pad", pad_at, "deco", str(row["price"]), decoration=path)]))
    kids.append(text("请等待 ", (0, 2.6, 0), "更多家具 敬请期待", 40, "#6A4C9C", rot=(20, 0, 0), active=False))
    return node("area%d" % area_id, (cx, 0, cz), comps=[{"type": "SkinRoomArea", "fields": {"areaId": area_id}}],
                children=kids)


def room_shell(prefix, cx, floor_mat, wall_mat, door_x):
    """Floor and walls of one room centred on x = cx; the front wall has the doorway at door_x."""
    h = SIZE / 2
    left, right = cx - h, cx + h
    front_l = (door_x - DOOR_W / 2) - left
    front_r = right - (door_x + DOOR_W / 2)
    kids = [
        box(prefix + "floor", (cx, -0.1, h), (SIZE, 0.2, SIZE), floor_mat, collider=True, layer="Ground", tag="Ground"),
        wall(prefix + "wall_back", (cx, WALL_H / 2, SIZE), (SIZE + WALL_T, WALL_H, WALL_T), wall_mat),
        wall(prefix + "front_l", (left + front_l / 2, WALL_H / 2, 0), (front_l, WALL_H, WALL_T), M["wall_front"]),
        wall(prefix + "front_r", (right - front_r / 2, WALL_H / 2, 0), (front_r, WALL_H, WALL_T), M["wall_front"]),
        box(prefix + "lintel", (door_x, WALL_H - 0.2, 0), (DOOR_W, 0.4, WALL_T), M["wall_front"]),
    ]
    return kids


def side_walls():
    h = SIZE / 2
    pw = 3.0  # passage width
    seg = (SIZE - pw) / 2
    return [
        wall("wall_left", (-h, WALL_H / 2, h), (WALL_T, WALL_H, SIZE), M["wall"]),
        wall("wall_right", (ROOM2_X + h, WALL_H / 2, h), (WALL_T, WALL_H, SIZE), M["wall2"]),
        wall("wall_mid_a", (h, WALL_H / 2, seg / 2), (WALL_T, WALL_H, seg), M["wall"]),
        wall("wall_mid_b", (h, WALL_H / 2, SIZE - seg / 2), (WALL_T, WALL_H, seg), M["wall"]),
        wall("passage_shut", (h, WALL_H / 2, h), (WALL_T, WALL_H, pw), M["plug"]),
        node("passage_open", (h, 0, h), children=[
            box("post_a", (0, WALL_H / 2, -pw / 2), (0.4, WALL_H, 0.4), M["trim"]),
            box("post_b", (0, WALL_H / 2, pw / 2), (0.4, WALL_H, 0.4), M["trim"]),
            box("beam", (0, WALL_H - 0.15, 0), (0.4, 0.3, pw), M["trim"])]),
    ]


def doorway(n, x):
    """Doorway n at x: its point, the door's two leaves and frame (shown open), a plug (shown shut)."""
    leaf = DOOR_W / 2
    return [
        node("door%d_point" % n, (x, 0, 0)),
        node("door%d_open" % n, (x, 0, 0), children=[
            node("Door%dL" % n, (-leaf, 0, 0), children=[box("leaf", (leaf / 2, 1.1, 0), (leaf - 0.05, 2.2, 0.12), M["door"])]),
            node("Door%dR" % n, (leaf, 0, 0), children=[box("leaf", (-leaf / 2, 1.1, 0), (leaf - 0.05, 2.2, 0.12), M["door"])]),
            box("frame_l", (-leaf - 0.1, WALL_H / 2, 0), (0.25, WALL_H, 0.45), M["trim"]),
            box("frame_r", (leaf + 0.1, WALL_H / 2, 0), (0.25, WALL_H, 0.45), M["trim"])]),
        wall("door%d_shut" % n, (x, WALL_H / 2, 0), (DOOR_W, WALL_H, WALL_T), M["plug"]),
    ]


def skin_pad(skin, x, z):
    npc_fields = {"skinId": skin, "furPrefab": {"asset": "fur/fur_piece.prefab"},
                  "animatorController": ROOM + "/anim/display_npc.controller.json"}
    # The NPC stands on its pad, behind the rings; its stations are its siblings.
    stations = [node("idlepoint", (0, 0, 1.0), (0, 180, 0))]
    if skin in SPECIAL:
        area_id, level = SPECIAL[skin]
        npc_fields["area"] = "areas/area%d" % area_id
        npc_fields["specialAnimNeedAreaLevel"] = level
        room, cx, cz = AREAS[area_id]
        stations.append(node("specialpoint", (cx - x, 0, cz - (z - 0.2) + 1.0), (0, 180, 0)))
    npc = node("npc", (0, 0, 1.0), (0, 180, 0), comps=[{"type": "UnlockSkinNpc", "fields": npc_fields}])
    p = pad("pad", (0, 0, -0.2), "skin")
    p["children"] += stations + [npc]
    return node("skin%d" % skin, (x, 0, z), children=[p])


def write_atlas(rows):
    tips = {"sofa": ("star", "#3FB8AF"), "tv": ("button", "#5CC8FF"), "lamp": ("circle", "#F2C14E"),
            "bed": ("panel", "#C8B6FF"), "wardrobe": ("panel", "#A86E48"), "mirror": ("ring", "#8FD3FF"),
            "pool": ("coin", "#38B6FF"), "sunbed": ("button", "#FF8A5C"), "palm": ("star", "#3DBA5A")}
    sprites = [
        {"name": "ui_Purple", "shape": "coin", "size": [96, 96], "color": "#FFC83D", "color2": "#C98A12"},
        {"name": "ui_video", "shape": "button", "size": [120, 84], "radius": 20, "color": "#FF4F5E"},
        {"name": "new_tip", "shape": "star", "size": [96, 96], "color": "#FF4F7B", "color2": "#FFFFFF", "border": 4},
    ]
    for row in rows:
        shape_name, colour = tips.get(row["propName"], ("circle", "#FFFFFF"))
        spec = {"name": row["tipsIcon"], "shape": shape_name, "size": [96, 96], "color": colour}
        if shape_name in ("button", "panel"):
            spec["radius"] = 20
        sprites.append(spec)
    seen, unique = set(), []
    for s in sprites:
        if s["name"] not in seen:
            seen.add(s["name"])
            unique.append(s)
    with open(os.path.join(HERE, "skinroom_icons.spriteatlas"), "w") as f:
        json.dump({"name": "skinroom_icons", "padding": 2, "sprites": unique}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_anims():
    os.makedirs(os.path.join(HERE, "anim"), exist_ok=True)
    # The leaves swing out towards the track, clear of the room and behind its see-through front wall.
    leaves = {"Door1L": 95, "Door1R": -95, "Door2L": 95, "Door2R": -95}
    for clip, to in (("door_open", 1), ("door_close", 0)):
        curves = []
        for leaf, angle in leaves.items():
            a, b = (0, angle) if to else (angle, 0)
            curves.append({"node": leaf, "property": "rotation", "keys": [[0, 0, a, 0], [0.6, 0, b, 0]]})
        with open(os.path.join(HERE, "anim", clip + ".anim.json"), "w") as f:
            json.dump({"length": 0.6, "loop": False, "curves": curves}, f)
            f.write("\n")
    door = {"parameters": [{"name": "open", "type": "trigger"}, {"name": "close", "type": "trigger"}],
            "layers": [{"name": "Base", "defaultState": "closed", "states": [
                {"name": "closed", "clip": ROOM + "/anim/door_close.anim.json"},
                {"name": "open", "clip": ROOM + "/anim/door_open.anim.json"}],
                "transitions": [{"from": "closed", "to": "open", "conditions": [{"parameter": "open"}], "duration": 0},
                                {"from": "open", "to": "closed", "conditions": [{"parameter": "close"}], "duration": 0}]}]}
    with open(os.path.join(HERE, "anim", "door.controller.json"), "w") as f:
        json.dump(door, f)
        f.write("\n")
    npc = {"parameters": [], "layers": [{"name": "Base", "defaultState": "idle", "states": [
        {"name": "idle", "clip": "anim/runner/idle.anim.json"},
        {"name": "special", "clip": "anim/runner/win_dance.anim.json"}], "transitions": []}]}
    with open(os.path.join(HERE, "anim", "display_npc.controller.json"), "w") as f:
        json.dump(npc, f)
        f.write("\n")


def main():
    rows = json.load(open(TABLE))
    write_atlas(rows)
    write_anims()
    by_area = {}
    for r in rows:
        by_area.setdefault(r["id"], []).append(r)
    h = SIZE / 2
    shell = (room_shell("r1_", 0, M["floor1"], M["wall"], 0) + room_shell("r2_", ROOM2_X, M["floor2"], M["wall2"], ROOM2_X)
             + side_walls())
    # Only skins the table has get a pad: run this again when skins are added.
    known = {row["id"] for row in json.load(open(SKINS))}
    placed = [p for p in SKIN_PADS if p[0] in known]
    skin_nodes = [skin_pad(s, x, z) for s, room, x, z in placed]
    pads = ["skins/skin%d/pad" % s for s, _, _, _ in placed]
    fronts = ["shell/r1_front_l", "shell/r1_front_r", "shell/r1_lintel", "shell/r2_front_l", "shell/r2_front_r",
              "shell/r2_lintel", "doorways/door1_shut", "doorways/door2_shut"]
    room_fields = {
        "roleStandTf": "stand",
        "virtualCamera": "room_camera",
        "diamondPrefab": "gold_piece",
        "doorAnimator": "doorways",
        "closeDoorCollider": "zhongdian/door_shut_block",
        "openDoorCollider": "zhongdian/track_block",
        "iconAtlas": ATLAS,
        "npcLandmasks": pads,
        "comingsoonTf": "comingsoon",
        "newTipsTf": "new_tip",
        "videoDiamondLandmask": "ad_gold/pad",
        "finishLineTf": "zhongdian",
        "skinDoorway1": {"openObjs": ["doorways/door1_open"], "closeObjs": ["doorways/door1_shut"],
                         "doorPointTf": "doorways/door1_point"},
        "skinDoorway2": {"openObjs": ["doorways/door2_open"], "closeObjs": ["doorways/door2_shut"],
                         "doorPointTf": "doorways/door2_point"},
        "skinDoorway1_2": {"openObjs": ["shell/passage_open"], "closeObjs": ["shell/passage_shut"]},
        "alphaRenderers": fronts,
    }
    root = node("skinroom", comps=[{"type": "SkinRoom", "fields": room_fields}], children=[
        node("shell", children=shell),
        node("doorways", comps=[{"type": "Animator", "fields": {"controller": ROOM + "/anim/door.controller.json"}}],
             children=doorway(1, 0) + doorway(2, ROOM2_X)),
        node("zhongdian", children=[
            box("stripe_a", (-0.75, 0.012, -0.6), (1.5, 0.02, 0.5), M["finish_a"]),
            box("stripe_b", (0.75, 0.012, -0.6), (1.5, 0.02, 0.5), M["finish_b"]),
            node("door_shut_block", (0, 1.2, 0), comps=[{"type": "BoxCollider", "fields": {"size": [DOOR_W, 2.4, 0.3]}}],
                 layer="Ground"),
            node("track_block", (0, 1.2, -13.0),
                 comps=[{"type": "BoxCollider", "enabled": False, "fields": {"size": [9, 2.4, 0.5]}}],
                 layer="Ground")]),
        box("addfloor", (ROOM2_X / 2, -0.12, h), (SIZE * 2 + 8, 0.2, SIZE + 6), M["apron"], active=False),
        node("areas", children=[area_node(a, by_area[a]) for a in sorted(by_area) if a in AREAS]),
        node("skins", children=skin_nodes),
        node("ad_gold", (0, 0, 7.6), children=[pad("pad", (0, 0, 0), "ad", "+200")]),
        node("comingsoon", (ROOM2_X, 0, 8.0), active=False, children=[
            box("board", (0, 1.6, 0), (3.6, 1.0, 0.1), M["sign"]),
            box("post", (0, 0.6, 0.02), (0.15, 1.2, 0.1), M["trim"]),
            text("label", (0, 1.6, -0.07), "敬请期待", 70, "#FFFFFF", rot=(0, 0, 0))]),
        node("new_tip", active=False, children=[
            sprite("star", (0, 0, 0), SPR["star"], scale=0.8, rot=(20, 0, 0)),
            text("label", (0, 0, -0.05), "新", 56, "#FFFFFF", rot=(20, 0, 0))]),
        node("stand", (0, 0, 3.0)),
        box("gold_piece", (0, -50, 0), (0.35, 0.08, 0.35), M["gold"], active=False),
        node("room_camera", (0, 9, -6), (50, 0, 0), comps=[{"type": "VirtualCamera", "enabled": False, "fields": {
            "priority": 20, "fieldOfView": 52, "transposer": {"followOffset": [0, 14.5, -10.5], "damping": [0.3, 0.3, 0.3],
                                                               "bindingMode": "WorldSpace"}}}], active=True),
    ])
    with open(os.path.join(CONTENT, "skinroom.prefab"), "w") as f:
        json.dump(root, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
