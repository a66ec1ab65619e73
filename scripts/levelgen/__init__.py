"""The level generator behind scripts/make-levels: prop templates, districts and the dressing they get."""
