# The stand-in adb and the phone's tools (one program under several names),
# for the tests and the Android run benchmark.
# Plain C++ without sanitizers: it is started hundreds of times and is not
# what the tests examine.
add_executable(ombrix_fake_adb ${CMAKE_CURRENT_LIST_DIR}/fake_adb/Fake_Adb.cpp)
target_compile_options(ombrix_fake_adb PRIVATE ${OMBRIX_WARNINGS} -fno-sanitize=all)
target_link_options(ombrix_fake_adb PRIVATE -fno-sanitize=all)
# A phone behind it: scenario, records, work-file copies.
add_library(ombrix_fake_phone STATIC ${CMAKE_CURRENT_LIST_DIR}/Fake_Phone.cpp ${CMAKE_CURRENT_LIST_DIR}/Fake_Phone.h)
target_compile_options(ombrix_fake_phone PRIVATE ${OMBRIX_WARNINGS})
target_include_directories(ombrix_fake_phone PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(ombrix_fake_phone PRIVATE OMBRIX_FAKE_ADB="$<TARGET_FILE:ombrix_fake_adb>")
target_link_libraries(ombrix_fake_phone PUBLIC Qt6::Core)
add_dependencies(ombrix_fake_phone ombrix_fake_adb)
