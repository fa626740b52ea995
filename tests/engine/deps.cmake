# The platform layer's tests link every engine library: the kernel, files and store, and the
# base; the JNI layer's tests also the JNI library, and those that embed a Java VM libjvm.
target_link_libraries(${_target} PRIVATE tl_engine_io tl_engine_base)
if(_name MATCHES "^jni_")
  target_link_libraries(${_target} PRIVATE tl_engine_jni)
endif()
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The media tests (tests/engine/media/) link the media libraries.
if(_src MATCHES "/engine/media/")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/media/deps.cmake)
endif()
# The UI toolkit's tests (tests/engine/ui/) link the UI library.
if(_src MATCHES "/engine/ui/")
  target_link_libraries(${_target} PRIVATE tl_engine_ui)
endif()
# The renderer's and the window's tests (tests/engine/render/) link the render library and the
# widgets they draw.
if(_src MATCHES "/engine/render/")
  target_link_libraries(${_target} PRIVATE tl_engine_render tl_engine_ui)
endif()
# The window's tests post the window system's events themselves.
if(_name STREQUAL "window_test")
  find_package(SDL2 REQUIRED CONFIG)
  target_link_libraries(${_target} PRIVATE SDL2::SDL2)
endif()
# The layout checker reads the widget tables of the screens (client/, lobby/, gameplay/).
if(_name STREQUAL "layout_files_test")
  target_link_libraries(${_target} PRIVATE tl_gameplay)
endif()
