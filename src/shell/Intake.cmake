# File loading, list export, the list dialogs, the mode chooser, help and links.
target_sources(ombrix_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Number_File_Reader.cpp ${CMAKE_CURRENT_LIST_DIR}/Number_File_Reader.h
  ${CMAKE_CURRENT_LIST_DIR}/Recipient_List_Export.cpp ${CMAKE_CURRENT_LIST_DIR}/Recipient_List_Export.h
  ${CMAKE_CURRENT_LIST_DIR}/Ombrix_Links.cpp ${CMAKE_CURRENT_LIST_DIR}/Ombrix_Links.h
)

# Build tool that makes Help.pdf from the help text (resources/help_source).
add_executable(ombrix_help_pdf ${CMAKE_CURRENT_LIST_DIR}/Help_Pdf_Tool.cpp)
target_compile_options(ombrix_help_pdf PRIVATE ${OMBRIX_WARNINGS})
target_link_libraries(ombrix_help_pdf PRIVATE Qt6::Gui)
