# The Android runs against the stand-in adb: one-by-one of 10,000 rows and
# single-shot of 100,000 rows, the fixed waits scaled to zero.
if(NOT TARGET ombrix_fake_phone)
  include(${CMAKE_SOURCE_DIR}/tests/support/Fake_Phone.cmake)
endif()
ombrix_add_bench(android_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/android.cpp LIBS ombrix_android ombrix_fake_phone)
target_compile_options(android_bench PRIVATE ${OMBRIX_WARNINGS})
