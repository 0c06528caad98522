# The main menu on the real "GamePlay" scene, reached through the boot scene
# with the tutorial done. first_visit is the very first start of the game;
# the others start as a later start (the first-run intro already seen).
dm_script_test(script_menu_first_visit menu/first_visit.script --set-pref IsTruckTutorial=text:No)
foreach(flow garage job_setup second_start)
  dm_script_test(script_menu_${flow} menu/${flow}.script --set-pref IsTruckTutorial=text:No --set-pref IsOneTime=text:No)
endforeach()
dm_script_test(script_menu_extras menu/extras.script --set-pref IsTruckTutorial=text:No --set-pref IsOneTime=text:No
               --ads none)
dm_script_test(script_menu_from_tutorial menu/from_tutorial.script)
