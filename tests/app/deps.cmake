# Application-entry tests that need the host's answers run against the embedded Java VM of the
# host bridge tests.
if(_name MATCHES "_jvm_test$")
  include(${CMAKE_CURRENT_SOURCE_DIR}/engine/jni_test_jvm.cmake)
endif()
