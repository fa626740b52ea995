# Tests of the bot AI against remote configuration through an embedded Java VM.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
