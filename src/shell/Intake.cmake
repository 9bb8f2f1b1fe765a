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

# The list dialogs, the contact and share boxes.
target_sources(ombrix_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/List_Dialog_Target.cpp ${CMAKE_CURRENT_LIST_DIR}/List_Dialog_Target.h
  ${CMAKE_CURRENT_LIST_DIR}/Intake_Wait.cpp ${CMAKE_CURRENT_LIST_DIR}/Intake_Wait.h
  ${CMAKE_CURRENT_LIST_DIR}/Load_Num_Info.cpp ${CMAKE_CURRENT_LIST_DIR}/Load_Num_Info.h
  ${CMAKE_CURRENT_LIST_DIR}/Send_Msg_Info.cpp ${CMAKE_CURRENT_LIST_DIR}/Send_Msg_Info.h
  ${CMAKE_CURRENT_LIST_DIR}/Fill_Msg_In_List.cpp ${CMAKE_CURRENT_LIST_DIR}/Fill_Msg_In_List.h
  ${CMAKE_CURRENT_LIST_DIR}/Update_Num_SMS.cpp ${CMAKE_CURRENT_LIST_DIR}/Update_Num_SMS.h
  ${CMAKE_CURRENT_LIST_DIR}/Update_Sel_Num_SMS.cpp ${CMAKE_CURRENT_LIST_DIR}/Update_Sel_Num_SMS.h
  ${CMAKE_CURRENT_LIST_DIR}/Manually_Add_Num.cpp ${CMAKE_CURRENT_LIST_DIR}/Manually_Add_Num.h
  ${CMAKE_CURRENT_LIST_DIR}/Help_Support.cpp ${CMAKE_CURRENT_LIST_DIR}/Help_Support.h
  ${CMAKE_CURRENT_LIST_DIR}/Intake_Loader.cpp ${CMAKE_CURRENT_LIST_DIR}/Intake_Loader.h
  ${CMAKE_CURRENT_LIST_DIR}/Mobile_Sel_Wnd.cpp ${CMAKE_CURRENT_LIST_DIR}/Mobile_Sel_Wnd.h
  ${CMAKE_CURRENT_LIST_DIR}/OmbrixAppDelegate_Intake.cpp
)
