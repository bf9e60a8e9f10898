# Measured as Kurvo logs: its spreadsheet logger, the Calc bridge it loads at run time
# (libkurvocalc.so, where the LibreOffice SDK was found) and a headless Calc.
target_link_libraries(bench_calc PRIVATE kurvo_model)
if(TARGET kurvocalc)
  add_dependencies(bench_calc kurvocalc)
endif()
