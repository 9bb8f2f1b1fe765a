ombrix_add_bench(shell_admission_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/shell_admission.cpp LIBS ombrix_shell)
