# Script tests of this area, included from tests/scripts/CMakeLists.txt.
