"""The districts of the Default bundle, in play order: one level each, as data.

A district is a block layout (rows north first, block kinds of blocks.py), the materials of its ground and
buildings, the template mix of each dressing role, what stands in its squares and lots, its locked
district behind the power-4 wall, its traffic and people, its mess makers and the vacuum's upgrade
thresholds. Later districts are bigger and mix in the families of earlier ones.
"""
from .dressing import weighted
from .props import PARKED, power_of

CARS = ["ParkedCarRed", "ParkedCarBlue", "ParkedCarYellow", "ParkedCarWhite"]
STREET_CORNERS = ["Cone", "Hydrant", "StreetSign"]
PARKED_CARS = sorted(PARKED)
# Lamps along the kerbs, bollards at the corners and something between the lamps (None: a gap).
KERB = {"lamp": "LampPost", "corner": "Bollard", "between": ["Bench", "Bin", None, "Planter", "Bin", None]}


def enrich(mix, richness):
    """The mix with every template's weight times richness[power it needs], at least once each."""
    counts = {}
    for name in mix:
        counts[name] = counts.get(name, 0) + 1
    return [name for name, n in counts.items() for _ in range(max(1, round(n * richness[power_of(name)])))]


class District:
    def __init__(self, name, level, seed, layout, mixes, thresholds, north, **kw):
        self.name, self.level, self.seed, self.layout = name, level, seed, layout
        self.mixes, self.thresholds, self.north = mixes, thresholds, north
        self.streets = kw.pop("streets", "Road")
        self.surfaces = {"paved": "Sidewalk", "green": "Grass", "square": "Plaza", "yard": "Concrete", "sand": "Sand"}
        self.surfaces.update(kw.pop("surfaces", {}))
        self.paths = kw.pop("paths", "Plaza")
        self.stone = kw.pop("stone", "Plaza")
        self.palette = kw.pop("palette", ["BuildingCoral", "BuildingCream", "BuildingLilac", "BuildingMint", "BuildingSky"])
        self.roofs = kw.pop("roofs", ["RoofRed", "Roof"])
        self.trim = kw.pop("trim", None)
        self.building_style = kw.pop("building_style", {})
        self.stands = kw.pop("stands", ["Kiosk", "Kiosk", "BusStop"])
        self.lot = kw.pop("lot", CARS)
        self.centrepieces = {"park": "windmill", "square": "OldTown/Well", "sand": "Beach/LifeguardTower"}
        self.centrepieces.update(kw.pop("centrepieces", {}))
        self.traffic = kw.pop("traffic", [])
        self.people = kw.pop("people", 3)
        self.density = kw.pop("density", 1.0)
        self.spacing = kw.pop("spacing", 1.0)
        self.corner_props = kw.pop("corner_props", 0.5)
        self.corner_mix = kw.pop("corner_mix", STREET_CORNERS)
        self.crossings = kw.pop("crossings", 0.6)  # the share of junctions with crossings on every arm
        self.parked = kw.pop("parked", 0.55)       # the share of parking bays with a car in
        self.parked_mix = kw.pop("parked_mix", PARKED_CARS)
        self.kerb = kw.pop("kerb", KERB)
        self.junction = kw.pop("junction", "Park/FlowerBed")  # in the junctions of streets without traffic
        self.boundary = kw.pop("boundary", "Leaves")
        self.divider = kw.pop("divider", "Roof")
        self.mess = {"kinds": ["Can", "Bottle", "Paper", "Parcel"], "number": 6, "range": 3, "start": 8}
        self.mess.update(kw.pop("mess", {}))
        # The streets' litter is the mess makers' clutter, with a cone here and there.
        self.mixes.setdefault("street", self.mess["kinds"] * 2 + ["Cone"])
        # Later districts hold bigger things: richness weighs each mix's templates by the power they need.
        richness = kw.pop("richness", (1, 1, 1, 1))
        self.mixes = {role: enrich(mix, richness) for role, mix in self.mixes.items()}
        assert not kw, f"{name}: unknown settings {sorted(kw)}"


DOWNTOWN = District(
    "Downtown", "Level01", 11,
    ["park   tower  parking",
     "tower  plaza  pair",
     "pair   quad   tower"],
    mixes={
        "street": weighted(("Downtown/TrashBag", 3), ("Can", 2), ("Bottle", 2), ("Paper", 2), ("Cone", 2),
                           ("Downtown/ShoppingBag", 2), ("Parcel", 1), ("Downtown/Scooter", 1)),
        "sidewalk": weighted(("Downtown/TrashBag", 3), ("Downtown/ShoppingBag", 2), ("Bin", 2), ("Cone", 2),
                             ("Hydrant", 1), ("FlowerPot", 2), ("Downtown/NewsBox", 2), ("Downtown/Scooter", 2),
                             ("Bench", 1), ("LampPost", 1), ("Bush", 2), ("Tree", 2), ("Downtown/PhoneBooth", 1),
                             ("VendingMachine", 1)),
        "lawn": weighted(("Tree", 2), ("PineTree", 1), ("Bush", 2), ("Bench", 1), ("FlowerPot", 2),
                         ("Downtown/TrashBag", 1)),
        "square": weighted(("Bench", 1), ("FlowerPot", 2), ("Planter", 1), ("Bin", 1), ("Downtown/Scooter", 1),
                           ("Downtown/ShoppingBag", 2), ("Downtown/NewsBox", 1)),
        "north": weighted(("Downtown/PhoneBooth", 2), ("Tree", 2), ("Bench", 1), ("Planter", 1), ("Bush", 1),
                          ("VendingMachine", 1), ("Downtown/FoodTruck", 1)),
    },
    thresholds=[10, 35, 100],
    stands=["Kiosk", "Downtown/FoodTruck", "BusStop"],
    north={"depth": 18, "ground": "Grass", "path": "Plaza", "pad": "Road", "rows": 2,
           "lot": CARS + ["Downtown/FoodTruck"], "decor": [("windmill", 0.12, 0.7)],
           "stands": [("Kiosk", 0.1, 0.25, 90)], "mess": [(0.28, 0.6)]},
    traffic=[((0, 0, 2, 2), 3), ((1, 1, 1, 1), 2)],
    mess={"kinds": ["Can", "Bottle", "Paper", "Downtown/TrashBag", "Downtown/ShoppingBag"]},
    density=1.15, richness=(0.8, 1.2, 1.2, 1),
)

PARK = District(
    "Park", "Level02", 23,
    ["park        pond        playground  park",
     "pair        plaza       park        quad",
     "playground  park        pond        pair"],
    streets="Plaza", surfaces={"paved": "Grass"}, paths="Sidewalk", stone="Stone",
    palette=["BuildingCream", "BuildingMint", "BuildingWood"], roofs=["RoofRed"],
    building_style={"pair": "house", "quad": "house"},
    mixes={
        "sidewalk": weighted(("Park/Duck", 3), ("Park/PicnicBasket", 2), ("Bin", 2), ("Bench", 2), ("LampPost", 1),
                             ("Park/FlowerBed", 1), ("Park/Birdbath", 1), ("Bush", 2), ("Tree", 2)),
        "lawn": weighted(("Park/Duck", 2), ("Park/PicnicBasket", 2), ("Park/FlowerBed", 2), ("Park/Birdbath", 1),
                         ("Bench", 2), ("Tree", 3), ("PineTree", 2), ("Bush", 3), ("FlowerPot", 1)),
        "square": weighted(("Bench", 2), ("FlowerPot", 2), ("Planter", 1), ("Park/PicnicBasket", 2), ("Park/Duck", 1),
                           ("Beach/IceCreamCart", 1)),
        "north": weighted(("Tree", 2), ("PineTree", 3), ("Bush", 2), ("Park/Swing", 1), ("Park/Slide", 1),
                          ("Park/FlowerBed", 1), ("Park/Gazebo", 1)),
    },
    thresholds=[10, 40, 110],
    centrepieces={"park": "Park/Gazebo"},
    stands=["Kiosk", "Beach/IceCreamCart", "Downtown/FoodTruck"],
    north={"depth": 20, "ground": "Grass", "path": "Sidewalk", "pad": "Plaza", "rows": 2,
           "lot": ["Park/Gazebo", "Downtown/FoodTruck", "Kiosk"], "spacing": 3.8,
           "rows_west": 1, "lot_west": ["Beach/IceCreamCart", "Kiosk"],
           "decor": [("windmill", 0.15, 0.75)], "mess": [(0.3, 0.5)]},
    people=4, boundary="Leaves", divider="Leaves",
    mess={"kinds": ["Park/Duck", "Park/PicnicBasket", "Paper", "Bottle"]},
    density=1.1,
)

HARBOUR = District(
    "Harbour", "Level03", 37,
    ["yard       warehouse  basin      yard",
     "parking    plaza      yard       warehouse",
     "warehouse  stalls     basin      yard"],
    surfaces={"paved": "Concrete", "square": "Stone"}, stone="Stone",
    palette=["BuildingBrick", "BuildingRust", "BuildingSteel", "BuildingSky"], roofs=["RoofSteel", "Roof"],
    building_style={"warehouse": "warehouse"},
    mixes={
        "street": weighted(("Harbour/FishCrate", 2), ("Harbour/Buoy", 2), ("Harbour/Barrel", 2), ("Harbour/Anchor", 1),
                           ("Industrial/CableSpool", 1), ("Bottle", 1)),
        "sidewalk": weighted(("Harbour/Buoy", 2), ("Harbour/FishCrate", 2), ("Harbour/Barrel", 3), ("Harbour/Anchor", 2),
                             ("Harbour/RowBoat", 2), ("Bin", 1), ("LampPost", 1), ("Cone", 1), ("Bench", 1),
                             ("Industrial/CableSpool", 1)),
        "yard": weighted(("Industrial/Pallet", 2), ("Harbour/Barrel", 2), ("Harbour/FishCrate", 1), ("Harbour/Buoy", 1),
                         ("Harbour/RowBoat", 3), ("Industrial/OilDrum", 1), ("Harbour/Anchor", 1),
                         ("Industrial/CableSpool", 1)),
        "square": weighted(("Harbour/FishCrate", 2), ("Harbour/Barrel", 1), ("Bench", 1), ("Harbour/Buoy", 1),
                           ("Planter", 1)),
        "aisle": weighted(("Harbour/FishCrate", 3), ("Harbour/Buoy", 1), ("Harbour/Barrel", 1)),
        "north": weighted(("Harbour/Barrel", 2), ("Industrial/Pallet", 2), ("Harbour/RowBoat", 2),
                          ("Harbour/Forklift", 1), ("Industrial/CableSpool", 1), ("Harbour/Anchor", 1)),
    },
    thresholds=[12, 40, 120],
    stands=["Market/StallBlue", "Kiosk", "Market/StallBlue", "Market/StallGreen", "Kiosk", "Market/StallBlue"],
    lot=["Harbour/ContainerRed", "Harbour/ContainerBlue", "Harbour/ContainerGreen", "Harbour/Forklift"],
    north={"depth": 22, "ground": "Concrete", "path": "Road", "pad": "Road", "rows": 3, "spacing": 2.8,
           "lot": ["Harbour/ContainerRed", "Harbour/ContainerBlue", "Harbour/ContainerGreen"],
           "rows_west": 2, "lot_west": ["Harbour/ContainerBlue", "Harbour/Forklift", "Harbour/ContainerGreen"],
           "decor": [("crane", 0.2, 0.78)], "mess": [(0.3, 0.6)]},
    traffic=[((0, 0, 3, 2), 4), ((1, 0, 2, 1), 2)],
    boundary="Metal", divider="Concrete", people=6,
    mess={"kinds": ["Harbour/FishCrate", "Harbour/Buoy", "Bottle", "Can"]},
    density=1.7, richness=(0.5, 1, 2, 1.5),
)

SUBURB = District(
    "Suburb", "Level04", 41,
    ["houses  houses      park    houses",
     "houses  playground  houses  parking",
     "park    houses      houses  pond",
     "houses  parking     plaza   houses"],
    palette=["BuildingCream", "BuildingSky", "BuildingMint", "BuildingCoral", "BuildingWhite"], roofs=["RoofRed", "Roof", "RoofWood"],
    mixes={
        "street": weighted(("Parcel", 2), ("Suburb/Gnome", 2), ("Suburb/WateringCan", 1), ("Mailbox", 1), ("Suburb/LawnMower", 2), ("Bin", 1), ("Cone", 1)),
        "sidewalk": weighted(("Bin", 2), ("Mailbox", 3), ("Suburb/Gnome", 1), ("Suburb/WateringCan", 1), ("Hydrant", 1),
                             ("Bush", 2), ("Tree", 2), ("LampPost", 1), ("StreetSign", 1), ("Parcel", 2)),
        "lawn": weighted(("Suburb/Gnome", 3), ("Suburb/WateringCan", 2), ("Suburb/LawnMower", 2), ("Suburb/Grill", 2),
                         ("Suburb/Doghouse", 1), ("Suburb/Trampoline", 1), ("Bush", 2), ("Tree", 1),
                         ("Park/FlowerBed", 1)),
        "square": weighted(("Bench", 2), ("FlowerPot", 2), ("Suburb/Gnome", 1), ("Planter", 1), ("Park/PicnicBasket", 1)),
        "north": weighted(("Tree", 2), ("PineTree", 2), ("Suburb/Grill", 2), ("Suburb/Trampoline", 1),
                          ("Suburb/Doghouse", 1), ("Bush", 2), ("Suburb/Shed", 1)),
    },
    thresholds=[12, 45, 130],
    stands=["Suburb/Shed", "Kiosk", "Beach/IceCreamCart"],
    lot=["Suburb/Camper"] + CARS,
    north={"depth": 22, "ground": "Grass", "path": "Sidewalk", "pad": "Sand", "rows": 2, "spacing": 2.8,
           "lot": ["Suburb/Camper", "Suburb/Camper", "Suburb/Shed"], "decor": [("windmill", 0.15, 0.7)],
           "mess": [(0.3, 0.55)]},
    traffic=[((0, 0, 3, 3), 4), ((1, 1, 2, 2), 2)],
    mess={"kinds": ["Suburb/Gnome", "Suburb/WateringCan", "Parcel", "Paper"]},
    density=1.2, richness=(0.5, 1, 2, 1.5), people=5,
)

MARKET = District(
    "Market", "Level05", 53,
    ["stalls  pair    stalls  quad    parking",
     "quad    stalls  plaza   stalls  pair",
     "stalls  park    stalls  pair    stalls",
     "pair    quad    stalls  tower   quad"],
    surfaces={"square": "Cobble"},
    palette=["BuildingCoral", "BuildingCream", "BuildingBrick", "BuildingLilac"], roofs=["RoofRed", "Roof"],
    mixes={
        "street": weighted(("Market/Melon", 2), ("Market/AppleCrate", 2), ("Market/Sack", 2), ("Market/Barrow", 2),
                           ("Downtown/ShoppingBag", 1)),
        "sidewalk": weighted(("Market/AppleCrate", 2), ("Market/Melon", 1), ("Market/Sack", 2), ("Market/Barrow", 1),
                             ("Bin", 1), ("FlowerPot", 1), ("Bench", 1), ("Tree", 1), ("LampPost", 1),
                             ("Market/FlowerStand", 1)),
        "aisle": weighted(("Market/Melon", 3), ("Market/AppleCrate", 3), ("Market/Sack", 2), ("Market/Barrow", 2),
                          ("Market/FlowerStand", 1)),
        "lawn": weighted(("Tree", 2), ("Bush", 2), ("Bench", 1), ("Market/Melon", 1), ("Park/PicnicBasket", 1)),
        "square": weighted(("Market/FlowerStand", 1), ("Market/Sack", 2), ("Market/AppleCrate", 2), ("Bench", 1)),
        "north": weighted(("Market/Sack", 2), ("Market/Barrow", 2), ("Market/FlowerStand", 2), ("Industrial/Pallet", 1),
                          ("Tree", 1), ("Market/StallRed", 1)),
    },
    thresholds=[12, 45, 140],
    stands=["Market/StallRed", "Market/StallGreen", "Market/StallBlue", "Market/StallGreen", "Market/StallRed",
            "Market/StallBlue"],
    lot=CARS + ["Downtown/FoodTruck"],
    north={"depth": 22, "ground": "Cobble", "path": "Plaza", "pad": "Road", "rows": 2, "spacing": 3.3,
           "lot": ["Downtown/FoodTruck", "Market/StallRed", "Market/StallGreen"], "decor": [("windmill", 0.12, 0.75)],
           "mess": [(0.3, 0.5)]},
    traffic=[((0, 0, 4, 3), 5), ((1, 1, 3, 2), 2)],
    mess={"kinds": ["Market/Melon", "Market/AppleCrate", "Paper", "Downtown/ShoppingBag"]},
    density=1.5, richness=(0.5, 1, 2, 1.5), people=5,
)

OLD_TOWN = District(
    "Old town", "Level06", 67,
    ["quad    square  pair    quad    park",
     "pair    quad    square  pair    quad",
     "square  pair    quad    stalls  pair",
     "quad    park    pair    square  quad"],
    streets="Cobble", surfaces={"paved": "Stone", "square": "Cobble"}, stone="Stone", paths="Cobble",
    palette=["BuildingCream", "BuildingStone", "BuildingCoral", "BuildingBrick", "BuildingMint"], roofs=["RoofRed", "RoofWood"],
    trim="TrimDark", building_style={"pair": "house", "quad": "house", "tower": "house"},
    mixes={
        "street": weighted(("OldTown/Jug", 2), ("OldTown/FlowerBox", 2), ("Harbour/Barrel", 2), ("OldTown/Cart", 1)),
        "sidewalk": weighted(("OldTown/FlowerBox", 1), ("OldTown/Jug", 1), ("OldTown/StreetLantern", 2),
                             ("Harbour/Barrel", 2), ("Bench", 1), ("FlowerPot", 1), ("Tree", 2), ("Planter", 1),
                             ("OldTown/Cart", 1)),
        "square": weighted(("OldTown/Jug", 2), ("OldTown/FlowerBox", 2), ("OldTown/StreetLantern", 2),
                           ("OldTown/Cart", 2), ("Harbour/Barrel", 2), ("Bench", 1), ("OldTown/Well", 1)),
        "lawn": weighted(("Tree", 2), ("Bush", 2), ("OldTown/Jug", 1), ("Park/Birdbath", 1), ("Bench", 1),
                         ("Park/FlowerBed", 1)),
        "aisle": weighted(("OldTown/Jug", 2), ("Market/AppleCrate", 2), ("Market/Sack", 1), ("OldTown/FlowerBox", 1)),
        "north": weighted(("OldTown/Cart", 2), ("OldTown/Well", 1), ("Harbour/Barrel", 2), ("OldTown/StreetLantern", 1),
                          ("Tree", 2), ("OldTown/Statue", 1)),
    },
    thresholds=[12, 50, 150],
    centrepieces={"square": "OldTown/Statue", "park": "OldTown/Well"},
    stands=["OldTown/Cart", "OldTown/Well", "Market/StallRed", "Market/StallGreen", "OldTown/Cart", "Market/StallRed"],
    north={"depth": 24, "ground": "Grass", "path": "Cobble", "pad": "Cobble", "rows": 2, "spacing": 2.6,
           "lot": ["OldTown/Cannon", "OldTown/Cannon", "OldTown/Statue"], "yaw": 180,
           "rows_west": 2, "lot_west": ["OldTown/Cart", "OldTown/Well", "Market/StallRed"],
           "decor": [("windmill", 0.12, 0.85)], "stands": [("OldTown/Statue", 0.3, 0.7, 0)], "mess": [(0.3, 0.6)]},
    traffic=[((0, 0, 4, 3), 4)],
    boundary="Stone", divider="Stone", people=4,
    kerb={"lamp": "OldTown/StreetLantern", "corner": "Bollard", "between": ["Bench", "OldTown/FlowerBox", None, "Planter"]},
    mess={"kinds": ["OldTown/Jug", "OldTown/FlowerBox", "Paper", "Market/AppleCrate"]},
    density=1.4, spacing=0.95, richness=(0.5, 1, 2, 2),
)

CAMPUS = District(
    "Campus", "Level07", 71,
    ["hall  park   hall   pitch  hall",
     "quad  hall   park   hall   pair",
     "park  hall   plaza  hall   park",
     "hall  pair   park   quad   hall",
     "pair  park   hall   park   parking"],
    surfaces={"paved": "Sidewalk", "square": "Stone"}, stone="Stone",
    palette=["BuildingBrick", "BuildingCream", "BuildingBrick", "BuildingStone"], roofs=["Roof", "RoofSteel"], trim="TrimWhite",
    building_style={"hall": "hall", "pair": "hall", "quad": "house"},
    mixes={
        "street": weighted(("Campus/Backpack", 2), ("Campus/BookStack", 1), ("Campus/Bicycle", 3), ("Downtown/Scooter", 2)),
        "sidewalk": weighted(("Campus/Backpack", 1), ("Campus/BookStack", 1), ("Campus/Bicycle", 3), ("Campus/BikeRack", 2),
                             ("Campus/NoticeBoard", 1), ("Bin", 1), ("Bench", 1), ("Tree", 2), ("LampPost", 1),
                             ("Campus/Telescope", 1)),
        "lawn": weighted(("Campus/BookStack", 2), ("Campus/Backpack", 3), ("Campus/Bicycle", 2), ("Campus/NoticeBoard", 1),
                         ("Campus/Telescope", 1), ("Bench", 2), ("Tree", 2), ("Bush", 1)),
        "square": weighted(("Campus/Backpack", 2), ("Campus/BookStack", 2), ("Bench", 1), ("Campus/Bicycle", 1),
                           ("FlowerPot", 1), ("Campus/NoticeBoard", 1)),
        "north": weighted(("Campus/Telescope", 2), ("Campus/BikeRack", 2), ("Tree", 2), ("Bench", 1),
                          ("Campus/NoticeBoard", 1), ("Campus/Globe", 1)),
    },
    thresholds=[14, 50, 160],
    centrepieces={"park": "Campus/Globe"},
    stands=["Kiosk", "Downtown/FoodTruck", "BusStop"],
    north={"depth": 24, "ground": "Grass", "path": "Sidewalk", "pad": "Road", "rows": 2, "spacing": 2.8,
           "lot": CARS + ["Downtown/FoodTruck"], "decor": [("windmill", 0.12, 0.85)],
           "rows_west": 2, "lot_west": ["Campus/BikeRack", "Campus/Globe", "Campus/Telescope"],
           "stands": [("Campus/Globe", 0.3, 0.7, 0)], "mess": [(0.3, 0.6)]},
    traffic=[((0, 0, 4, 4), 5), ((1, 1, 3, 3), 3)], people=4,
    mess={"kinds": ["Campus/BookStack", "Campus/Backpack", "Paper", "Can"]},
    density=1.4, spacing=0.95, richness=(0.5, 1, 2, 2),
)

INDUSTRIAL = District(
    "Industrial", "Level08", 83,
    ["yard       warehouse  yard       warehouse  yard       parking",
     "warehouse  yard       warehouse  yard       warehouse  yard",
     "yard       warehouse  parking    yard       warehouse  yard",
     "warehouse  yard       warehouse  plaza      yard       warehouse"],
    streets="Road", surfaces={"paved": "Concrete", "square": "Concrete"}, stone="Concrete",
    palette=["BuildingSteel", "BuildingRust", "BuildingConcrete", "BuildingBrick"], roofs=["RoofSteel", "RoofRust"], trim="TrimYellow",
    building_style={"warehouse": "warehouse"},
    mixes={
        "street": weighted(("Industrial/GasBottle", 2), ("Industrial/Pallet", 2), ("Industrial/OilDrum", 3), ("Industrial/CableSpool", 2), ("Cone", 1), ("Industrial/Generator", 1)),
        "sidewalk": weighted(("Industrial/OilDrum", 3), ("Industrial/GasBottle", 1), ("Industrial/Pallet", 1), ("Cone", 1),
                             ("Industrial/CableSpool", 2), ("Industrial/Generator", 1), ("Bin", 1), ("LampPost", 1),
                             ("Tree", 1)),
        "yard": weighted(("Industrial/Pallet", 3), ("Industrial/GasBottle", 2), ("Industrial/OilDrum", 3),
                         ("Industrial/CableSpool", 2), ("Industrial/Generator", 1), ("Harbour/Barrel", 1), ("Cone", 2)),
        "square": weighted(("Bench", 1), ("VendingMachine", 1), ("Industrial/GasBottle", 1), ("Bin", 1), ("Cone", 1)),
        "north": weighted(("Industrial/CableSpool", 2), ("Industrial/Generator", 2), ("Industrial/OilDrum", 2),
                          ("Industrial/Pallet", 2), ("Industrial/Excavator", 1), ("Harbour/Forklift", 1)),
    },
    thresholds=[14, 55, 160],
    stands=["Downtown/FoodTruck", "Kiosk", "VendingMachine"],
    lot=["Harbour/ContainerRed", "Harbour/ContainerBlue", "Industrial/Excavator", "Harbour/ContainerGreen",
         "Harbour/Forklift"],
    north={"depth": 26, "ground": "Concrete", "path": "Road", "pad": "Road", "rows": 3, "spacing": 2.8,
           "lot": ["Harbour/ContainerRed", "Industrial/Excavator", "Harbour/ContainerBlue", "Harbour/ContainerGreen"],
           "rows_west": 2, "lot_west": ["Harbour/Forklift", "Industrial/Excavator", "Harbour/ContainerGreen"],
           "decor": [("tank", 0.1, 0.82), ("tank", 0.24, 0.82)], "mess": [(0.33, 0.6)]},
    traffic=[((0, 0, 5, 3), 6), ((1, 1, 4, 2), 3)],
    boundary="Concrete", divider="Steel", people=6, corner_mix=["Cone", "Industrial/GasBottle", "Industrial/OilDrum"],
    mess={"kinds": ["Industrial/GasBottle", "Industrial/Pallet", "Can", "Paper"]},
    density=2.0, spacing=0.8, richness=(0.3, 1, 2, 2),
)

BEACH = District(
    "Beach", "Level09", 97,
    ["sand   sand    basin  sand    sand    sand",
     "quad   plaza   sand   pair    stalls  quad",
     "sand   park    pair   sand    basin   sand",
     "pair   quad    sand   plaza   pair    quad"],
    surfaces={"paved": "Plaza", "green": "Grass", "square": "WoodLight"}, stone="Plaza", paths="WoodLight",
    palette=["BuildingSky", "BuildingMint", "BuildingCoral", "BuildingWhite", "BuildingYellow"], roofs=["RoofRed", "RoofBlue"],
    mixes={
        "street": weighted(("Beach/BeachBall", 2), ("Beach/SandCastle", 1), ("Beach/Surfboard", 2), ("Beach/DeckChair", 2), ("Beach/IceCreamCart", 1)),
        "sidewalk": weighted(("Beach/BeachBall", 1), ("Beach/Surfboard", 2), ("Beach/Parasol", 1), ("Beach/DeckChair", 1),
                             ("Bin", 1), ("Beach/IceCreamCart", 1), ("Bench", 1), ("PineTree", 2), ("Harbour/RowBoat", 1),
                             ("Harbour/Barrel", 1)),
        "lawn": weighted(("Beach/BeachBall", 2), ("Beach/SandCastle", 2), ("Beach/Surfboard", 2), ("Beach/Parasol", 3),
                         ("Beach/DeckChair", 3), ("Beach/IceCreamCart", 1), ("Harbour/RowBoat", 2)),
        "square": weighted(("Beach/DeckChair", 2), ("Beach/Parasol", 1), ("Bench", 1), ("Beach/BeachBall", 1),
                           ("Stadium/Cooler", 1)),
        "aisle": weighted(("Beach/BeachBall", 2), ("Stadium/Cooler", 1), ("Harbour/FishCrate", 1), ("Market/Melon", 1)),
        "north": weighted(("Beach/Parasol", 2), ("Beach/DeckChair", 2), ("Beach/IceCreamCart", 2), ("Beach/Surfboard", 1),
                          ("Harbour/RowBoat", 2), ("Beach/LifeguardTower", 1)),
    },
    thresholds=[14, 55, 170],
    centrepieces={"park": "Beach/LifeguardTower"},
    stands=["Beach/IceCreamCart", "Kiosk", "Downtown/FoodTruck", "Market/StallBlue", "Beach/IceCreamCart",
            "Market/StallRed"],
    lot=["Beach/SpeedBoat", "Suburb/Camper"] + CARS,
    north={"depth": 30, "ground": "Sand", "path": "WoodLight", "pad": "WoodLight", "rows": 3, "spacing": 2.6,
           "lot": ["Beach/SpeedBoat", "Beach/SpeedBoat", "Suburb/Camper"], "decor": [("windmill", 0.1, 0.85)],
           "rows_west": 2, "lot_west": ["Beach/IceCreamCart", "Beach/LifeguardTower", "Beach/SpeedBoat"],
           "stands": [("Beach/LifeguardTower", 0.3, 0.75, 180)], "mess": [(0.3, 0.6)]},
    traffic=[((0, 0, 5, 3), 6)],
    boundary="WoodLight", divider="WoodDark", people=5,
    mess={"kinds": ["Beach/BeachBall", "Beach/SandCastle", "Bottle", "Can"]},
    density=2.0, spacing=0.76, richness=(0.4, 1, 2.2, 2.2),
)

STADIUM = District(
    "Stadium", "Level10", 101,
    ["parking  fanzone  parking  parking  fanzone  parking",
     "tower    pitch    fanzone  pitch    pair     tower",
     "fanzone  pair     plaza    quad     fanzone  parking",
     "pair     quad     fanzone  tower    parking  fanzone"],
    surfaces={"square": "Concrete"}, palette=["BuildingConcrete", "BuildingSky", "BuildingSteel", "BuildingCoral"],
    roofs=["RoofSteel", "Roof"],
    mixes={
        "street": weighted(("Stadium/Popcorn", 2), ("Stadium/Football", 1), ("Stadium/Cooler", 2), ("Downtown/Scooter", 1), ("Downtown/TrashBag", 1)),
        "sidewalk": weighted(("Stadium/Popcorn", 1), ("Stadium/Football", 1), ("Stadium/Cooler", 2), ("Stadium/Flag", 2),
                             ("Bin", 1), ("Downtown/Scooter", 1), ("Bench", 1), ("VendingMachine", 2), ("Tree", 2),
                             ("Downtown/PhoneBooth", 1), ("BusStop", 1)),
        "lawn": weighted(("Stadium/Football", 2), ("Stadium/Cooler", 2), ("Stadium/Flag", 2), ("Stadium/Popcorn", 1),
                         ("Tree", 1), ("Stadium/Goal", 1)),
        "square": weighted(("Stadium/Football", 1), ("Stadium/Popcorn", 2), ("Stadium/Cooler", 2), ("Stadium/Flag", 2),
                           ("Stadium/Goal", 1), ("VendingMachine", 1), ("Planter", 1)),
        "north": weighted(("Stadium/Flag", 2), ("Stadium/Cooler", 2), ("Stadium/Goal", 1), ("Stadium/Football", 2),
                          ("Stadium/HotdogStand", 1)),
        "pitch": weighted(("Stadium/Football", 3), ("Stadium/Cooler", 1), ("Stadium/Flag", 1)),
    },
    thresholds=[15, 60, 180],
    stands=["Stadium/HotdogStand", "Downtown/FoodTruck", "Kiosk", "Stadium/HotdogStand"],
    lot=CARS + ["Stadium/TeamBus"],
    north={"depth": 40, "ground": "Concrete", "path": "Concrete", "pad": "Road", "rows": 4, "spacing": 2.8,
           "stadium": {"pitch": (18, 11)},
           "lot": ["Stadium/TeamBus", "Stadium/HotdogStand", "Downtown/FoodTruck"],
           "rows_west": 4, "lot_west": ["Stadium/HotdogStand", "Kiosk", "Stadium/TeamBus"]},
    traffic=[((0, 0, 5, 3), 6), ((1, 1, 4, 2), 3)],
    corner_props=0.7, people=8,
    mess={"kinds": ["Stadium/Popcorn", "Stadium/Football", "Downtown/TrashBag", "Stadium/Cooler", "Stadium/Flag"],
          "number": 10},
    density=2.5, spacing=0.68, richness=(0.3, 1.1, 2.8, 2.8),
)

DISTRICTS = [DOWNTOWN, PARK, HARBOUR, SUBURB, MARKET, OLD_TOWN, CAMPUS, INDUSTRIAL, BEACH, STADIUM]
