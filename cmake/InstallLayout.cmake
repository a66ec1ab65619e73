# Where an install puts the game, after the Debian games policy and the freedesktop specifications:
# the executable in <prefix>/games (Debian puts games there, apart from bin, and /usr/games and
# /usr/local/games are on the default PATH), the data in <prefix>/share/games/dustopolis (the games
# policy's place for a game's read-only data). docs/install.md says more.
set(DUSTOPOLIS_INSTALL_GAMESDIR "games" CACHE STRING "Install folder of the game, under the prefix")
set(DUSTOPOLIS_INSTALL_DATADIR "share/games/dustopolis" CACHE STRING "Install folder of the game's data, under the prefix")
set(DUSTOPOLIS_APP_ID "org.dustopolis.Dustopolis")
# The game looks for its resources at this path relative to its own folder, so a staged or moved
# install works wherever it lands.
file(RELATIVE_PATH DUSTOPOLIS_INSTALLED_RESOURCES_DIR "/prefix/${DUSTOPOLIS_INSTALL_GAMESDIR}"
     "/prefix/${DUSTOPOLIS_INSTALL_DATADIR}/resources")
# The executable where the build leaves it (and only there) falls back to the source tree's resources.
file(REAL_PATH "${PROJECT_BINARY_DIR}" DUSTOPOLIS_REAL_BINARY_DIR)
