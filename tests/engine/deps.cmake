# The JNI layer's tests link the JNI library; those that embed a Java VM also libjvm.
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
