# Run by cpack between its staging install and the packing: every folder of
# the package 0755, whatever the umask of whoever packs. Under 0000 they
# would be world-writable (anyone could replace the toolkit module), under
# 0077 no other user could reach the programs. Files keep the modes the
# install rules give them.
file(GLOB_RECURSE _tunzo_staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(_tunzo_path IN LISTS _tunzo_staged)
  if(IS_DIRECTORY "${_tunzo_path}" AND NOT IS_SYMLINK "${_tunzo_path}")
    file(CHMOD "${_tunzo_path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
