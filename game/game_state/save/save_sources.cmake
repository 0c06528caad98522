# The save codec's sources, shared by the game build (CMakeLists.txt here)
# and the self-contained fuzz build (fuzz/CMakeLists.txt).
set(DM_SAVE_CODEC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/nrbf_byte_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nrbf_cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nrbf_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nrbf_parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/truck_game_data_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/truck_game_data_writer.cpp
)
