# What `cmake --install` puts in place: the two programs, their manual pages and the documents.
#
# On Windows the tree is flat, as a ZIP unpacked into one folder is used: the programs beside
# a README for Windows, with the examples in examples/. Elsewhere it is the usual prefix layout
# (bin/, share/man/man1/, share/doc/injgen/), as a Debian package needs it under /usr.

include(GNUInstallDirs)

# Directories that the install creates by itself are open to read for all, whatever the umask
# of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(injgen_install_programs .)
  set(injgen_install_documents .)
else()
  set(injgen_install_programs ${CMAKE_INSTALL_BINDIR})
  set(injgen_install_documents ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS injgen injplot RUNTIME DESTINATION ${injgen_install_programs})
# The examples a user starts from, in both packages.
set(injgen_examples examples/params.txt examples/hollow-cone.toml examples/slot.toml examples/two-nozzles.toml)

# The ZIP for Windows users: README.txt (packaging/windows/README.txt, the README of a Windows
# user), the licence, the examples, the pictures the README shows and the manual pages as text,
# rendered on the build machine with their Windows text, since Windows has no manual-page reader.
# Every text file in it has CR LF line ends, whatever its source has, so that Notepad shows it:
# a text file added to the ZIP goes through injgen_install_windows_text. It needs none of the
# Debian files that follow.
if(WIN32)
  # injgen_install_windows_text(<name in the ZIP> <source> [SUBSTITUTE]): the text file <source>
  # of the source tree with CR LF line ends; SUBSTITUTE puts the version in for @PROJECT_VERSION@.
  function(injgen_install_windows_text name source)
    set(output ${PROJECT_BINARY_DIR}/windows-zip/${name})
    set(substitute OFF)
    if(ARGN STREQUAL "SUBSTITUTE")
      set(substitute ON)
    endif()
    add_custom_command(OUTPUT ${output}
                       COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/${source} -DOUTPUT=${output}
                               -DSUBSTITUTE=${substitute} -DPROJECT_VERSION=${PROJECT_VERSION}
                               -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
                       COMMENT "Writing ${name} with CR LF line ends"
                       VERBATIM)
    get_filename_component(folder ${name} DIRECTORY)
    install(FILES ${output} DESTINATION ${injgen_install_documents}/${folder})
    set_property(GLOBAL APPEND PROPERTY injgen_windows_texts ${output})
  endfunction()
  injgen_install_windows_text(README.txt packaging/windows/README.txt SUBSTITUTE)
  injgen_install_windows_text(LICENSE.txt LICENSE)
  foreach(example IN LISTS injgen_examples)
    injgen_install_windows_text(${example} ${example})
  endforeach()
  injgen_install_windows_text(docs/typical-run.svg docs/typical-run.svg)
  injgen_install_windows_text(docs/large-run-5-and-9-digits.svg docs/large-run-5-and-9-digits.svg)
  get_property(injgen_windows_texts GLOBAL PROPERTY injgen_windows_texts)
  add_custom_target(injgen_windows_texts ALL DEPENDS ${injgen_windows_texts})

  find_program(INJGEN_GROFF groff REQUIRED)
  set(injgen_text_manuals)
  foreach(page IN ITEMS injgen injplot)
    set(text ${PROJECT_BINARY_DIR}/man/${page}-manual.txt)
    add_custom_command(OUTPUT ${text}
                       COMMAND ${CMAKE_COMMAND} -DGROFF=${INJGEN_GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/man/${page}.1
                               -DOUTPUT=${text} -P ${PROJECT_SOURCE_DIR}/cmake/render_manual_text.cmake
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_SOURCE_DIR}/cmake/render_manual_text.cmake
                       COMMENT "Rendering the manual page of ${page} as text"
                       VERBATIM)
    list(APPEND injgen_text_manuals ${text})
  endforeach()
  add_custom_target(injgen_text_manuals ALL DEPENDS ${injgen_text_manuals})
  install(FILES ${injgen_text_manuals} DESTINATION ${injgen_install_documents})
  return()
endif()

install(FILES README.md DESTINATION ${injgen_install_documents})
install(FILES ${injgen_examples} DESTINATION ${injgen_install_documents}/examples)

# Sets `result` to the file of the source tree `source` compressed as Debian's policy wants
# manual pages and changelogs (gzip -9n: best compression, no name or time stamp inside, so
# that two builds of one source give the same bytes), made in `build_folder` of the build
# tree; to `source` itself where no gzip is found.
find_program(INJGEN_GZIP gzip)
function(injgen_compressed_file result source build_folder)
  get_filename_component(name ${source} NAME)
  if(NOT INJGEN_GZIP)
    set(${result} ${source} PARENT_SCOPE)
    return()
  endif()
  set(copy ${PROJECT_BINARY_DIR}/${build_folder}/${name})
  # gzip replaces the copy with its compressed form.
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${INJGEN_GZIP} -9nf ${copy}
                     DEPENDS ${source}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  set(${result} ${copy}.gz PARENT_SCOPE)
endfunction()

injgen_compressed_file(injgen_page ${PROJECT_SOURCE_DIR}/man/injgen.1 man)
injgen_compressed_file(injplot_page ${PROJECT_SOURCE_DIR}/man/injplot.1 man)
# The changelog of a package built from its own sources, in Debian's format.
injgen_compressed_file(injgen_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog packaging)
add_custom_target(injgen_compressed_documents ALL DEPENDS ${injgen_page} ${injplot_page} ${injgen_changelog})

install(FILES ${injgen_page} ${injplot_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${injgen_changelog} DESTINATION ${injgen_install_documents})
# A stripped program loses the compiler's note in .comment too, as Debian's own packages do;
# strip alone keeps it.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program injgen injplot)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${injgen_install_programs}/\${program}\")
      endforeach()
    endif()")
endif()
# The copyright notice that Debian's tools look for beside the documents of every package.
install(FILES packaging/copyright DESTINATION ${injgen_install_documents})
