# The generator test also reaches the generators through the hand assistance's names.
if(_name STREQUAL "list_combinations_test")
  target_link_libraries(${_target} PRIVATE tl_ai)
endif()
