# The screenshot test draws the screen with the renderer.
if(_name STREQUAL "screenshot_test")
  target_link_libraries(${_target} PRIVATE tl_engine_render)
endif()
