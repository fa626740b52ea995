# Tests of the host bridge that run against an embedded Java VM (test files named *_jvm_test.cpp).
# They link libjvm (the libraries under test never do) and get the stand-in host classes of
# tests/core/host/java, compiled by javac at build time, on their class path.
set(_tl_jvm_classes ${CMAKE_BINARY_DIR}/host_test_classes)
if(NOT TARGET tl_host_test_java)
  find_package(JNI REQUIRED COMPONENTS JVM)
  find_program(TL_JAVAC javac PATHS ${JAVA_HOME}/bin /usr/lib/jvm/default-java/bin NO_DEFAULT_PATH)
  find_program(TL_JAVAC javac REQUIRED)
  file(GLOB_RECURSE _tl_java_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/core/host/java/*.java)
  add_custom_command(
    OUTPUT ${_tl_jvm_classes}/classes.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_tl_jvm_classes}
    COMMAND ${TL_JAVAC} -encoding UTF-8 -d ${_tl_jvm_classes} ${_tl_java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${_tl_jvm_classes}/classes.stamp
    DEPENDS ${_tl_java_sources}
    COMMENT "Compiling the stand-in host classes"
    VERBATIM)
  add_custom_target(tl_host_test_java DEPENDS ${_tl_jvm_classes}/classes.stamp)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
target_link_libraries(${_target} PRIVATE tl_engine_jni ${JAVA_JVM_LIBRARY})
target_compile_definitions(${_target} PRIVATE TL_HOST_TEST_CLASSPATH="${_tl_jvm_classes}")
if(TL_SANITIZE)
  target_compile_definitions(${_target} PRIVATE TL_SANITIZE_BUILD=1)
endif()
add_dependencies(${_target} tl_host_test_java)
