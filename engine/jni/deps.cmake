# jni.h from the default JDK (Debian's default-jdk-headless). Only the headers are needed here:
# the library itself never links libjvm, so it runs (with every host call on its default) where
# no Java VM exists. Tests that embed a VM link libjvm themselves.
if(NOT DEFINED JAVA_HOME AND EXISTS /usr/lib/jvm/default-java)
  set(JAVA_HOME /usr/lib/jvm/default-java)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
target_include_directories(tl_engine_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
