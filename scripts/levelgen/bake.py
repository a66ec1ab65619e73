"""Keeping what dustopolis-scatter baked: a regenerated level takes the copies of every scatter whose
settings did not change from the level file as it is, so the refresher only places what is new."""
import copy

from .dressing import SCATTER
from .fmt import r
from .props import PROPS

# What dustopolis-scatter adds to an ObjectScatter component; everything else is the generator's.
SCATTER_STATE = ("instances", "instancesCache", "updateQueuedForTemplateInstance", "previousIntensity", "previousMode")


def settings_of(o):
    """A scatter object without what a refresh writes into it (its copies and the component's state)."""
    o = copy.deepcopy(o)
    o.pop("children", None)
    for c in o.get("components", []):
        if c.get("type") == SCATTER:
            for k in SCATTER_STATE:
                c.pop(k, None)
    return r(o)


def is_scatter(o):
    return any(c.get("type") == SCATTER for c in o.get("components", []))


def carry_over(fresh, old, stale, path=""):
    """Takes the baked copies of every scatter whose settings are unchanged from the file as it is;
    the paths of the others (new or changed, so without copies) go to stale."""
    here = f"{path}/{fresh['name']}" if path else fresh["name"]
    if is_scatter(fresh):
        if old is not None and settings_of(old) == settings_of(fresh) and "children" in old:
            fresh.clear()
            fresh.update(copy.deepcopy(old))
        else:
            stale.append(here)
        return
    olds = {c.get("name"): c for c in (old or {}).get("children", []) if "template" not in c}
    for child in fresh.get("children", []):
        if "template" not in child:
            carry_over(child, olds.get(child["name"]), stale, here)


def baked_supply(o, supply):
    """Adds the power of every shown copy of the scatters in o to supply."""
    if is_scatter(o):
        for c in o.get("children", []):
            name = c.get("template", "").removeprefix("Templates/Props/")
            if name in PROPS and c.get("active", True):
                supply[PROPS[name][0]] += 1
        return
    for child in o.get("children", []):
        if "template" not in child:
            baked_supply(child, supply)
