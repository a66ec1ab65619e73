# Run at build time: copies the page IN to OUT with @DUSTOPOLIS_VERSION@ replaced, so the loading cover
# shows the release it loads.
configure_file("${IN}" "${OUT}" @ONLY)
