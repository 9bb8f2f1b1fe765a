ombrix_add_bench(sending_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sending.cpp LIBS ombrix_shell)
target_include_directories(sending_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
