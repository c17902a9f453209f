# Copies the start files (the settings and the pictures, not the folders a
# run makes) from FROM to TO, with files.txt naming them for the page.
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
file(GLOB names RELATIVE ${FROM} ${FROM}/*)
set(listed "")
foreach(name ${names})
  if(NOT IS_DIRECTORY ${FROM}/${name})
    file(COPY ${FROM}/${name} DESTINATION ${TO})
    string(APPEND listed "${name}\n")
  endif()
endforeach()
file(WRITE ${TO}/files.txt "${listed}")
