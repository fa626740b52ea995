# The match engine tests name cards as the bot AI tests do ("7h", "2s").
target_sources(${_target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ai/support/ai_test_support.cpp)
