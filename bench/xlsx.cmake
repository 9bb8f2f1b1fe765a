# Workbook write and read, side by side with libxlsxwriter (constant_memory)
# and openpyxl (read-only) on the same table.
pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter)
if(XLSXWRITER_FOUND)
  ombrix_add_bench(xlsx_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xlsx.cpp
    LIBS ombrix_xlsx PkgConfig::XLSXWRITER)
  target_compile_options(xlsx_bench PRIVATE ${OMBRIX_WARNINGS})
  add_dependencies(xlsx_bench ombrix_resources)
endif()
