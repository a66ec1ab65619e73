"""JSON output and the scene-object builders every other module uses."""
import json

SETTINGS = {"asset": "Assets/Suction/SuctionSettings"}


def r(v):
    """Rounds floats so files stay short and stable."""
    if isinstance(v, float):
        v = round(v, 3)
        return int(v) if v == int(v) and abs(v) < 1e6 else v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, dict):
        return {k: r(x) for k, x in v.items()}
    return v


def dump(value, indent=0):
    """JSON with two-space indent; arrays of plain numbers stay on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(x, (int, float)) for x in value):
            return "[" + ", ".join(json.dumps(x) for x in value) + "]"
        if not value:
            return "[]"
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def mat(name):
    return {"asset": "Materials/" + name}


def renderer(mesh, material, shadows=True):
    c = {"type": "Platform::MeshRenderer", "materials": [mat(material)], "mesh": {"asset": "Primitives/" + mesh}}
    if not shadows:
        c["castShadows"] = False
    return c


def obj(name, pos=None, rot=None, scale=None, tag=None, components=None, children=None, active=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def part(name, mesh, material, pos, scale, rot=None, shadows=True):
    return obj(name, pos=pos, rot=rot, scale=scale, components=[renderer(mesh, material, shadows)])


def box_collider(size, center=None, trigger=False):
    c = {"type": "Platform::BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    c["center"] = list(center if center is not None else (0, size[1] / 2, 0))
    c["size"] = list(size)
    return c


def slab(name, x, z, w, d, material, y=0.02, thickness=0.04, yaw=None):
    """A flat piece of ground: streets, lawns, sand, water."""
    return part(name, "Box", material, (x, y, z), (w, thickness, d), rot=(0, yaw, 0) if yaw else None)


def instance(template, name, x, z, yaw=0.0, y=0.0):
    """A placed copy of a template (a prop, a car, a person)."""
    o = {"template": template, "name": name, "position": [x, y, z]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o
