# cmake -D FROM=<folder> -D TO=<folder> -P copy_missing_clubs.cmake
file(MAKE_DIRECTORY "${TO}")
foreach(name Morvane.clb Morvane.net)
    if(NOT EXISTS "${TO}/${name}")
        file(COPY_FILE "${FROM}/${name}" "${TO}/${name}")
    endif()
endforeach()
