# The executable itself is defined in src/CMakeLists.txt once every piece is known.
