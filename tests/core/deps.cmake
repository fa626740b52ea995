# Host-bridge tests that embed a Java VM.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
# The transport test sends its requests through the screens' request builders.
if(_name STREQUAL "transport_test")
  target_link_libraries(${_target} PRIVATE tl_protocol)
endif()
