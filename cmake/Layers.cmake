# The layers of the program, from the engine up to the programs. A library may link libraries of
# its own layer or of a layer below it, never one above it, and no two libraries may reach each
# other through their links. vl_check_layers() enforces both when the project is configured.
#
# A new library or program goes into the layer of its folder; configuring fails until it has one.

set(VL_LAYER_NAMES engine cores common settings formats controls shell viewers reference trail audio learning study dialogs programs)

# The Orvanto reader and writer: plain C++ with libdeflate and ICU.
set(VL_LAYER_engine vl_engine vl_engine_writer)
# The Qt-free cores: data sets, the full-text index, the learner's record with the memory model and
# the progress figures, the WAVE reader.
set(VL_LAYER_cores vl_data vl_data_qt vl_fulltext vl_study vl_study_memory vl_study_progress vl_wave)
# Small shared utilities on Qt: message boxes, formatting, cp1252 for Qt, the INI file.
set(VL_LAYER_common vl_common)
# The user's settings, layout and placements, and the records of the user files.
set(VL_LAYER_settings vl_userdata)
# Rich text, metafiles, full-text search over rich text.
set(VL_LAYER_formats vl_rtf vl_metafile vl_svg_wmf vl_fulltext_qt)
# The visual controls and animated displays.
set(VL_LAYER_controls vl_display vl_controls)
# Start-up, the main window and its topic model: the place where the subsystems above plug in.
set(VL_LAYER_shell vl_shell)
set(VL_LAYER_viewers vl_viewers_text vl_viewers_table vl_viewers_hot vl_viewers_signset)
set(VL_LAYER_reference vl_reference)
set(VL_LAYER_trail vl_user_trail)
set(VL_LAYER_audio vl_audio)
set(VL_LAYER_learning vl_learning)
set(VL_LAYER_study vl_study_pages)
set(VL_LAYER_dialogs vl_dialogs)
# The program and the tools.
set(VL_LAYER_programs VL vl_vlbuild vlbuild orvanto iconpng)

# The direct links of `target` that are targets of the project (generator expressions such as
# $<LINK_ONLY:x> reduced to x).
function(_vl_layer_links target out)
  set(links "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own ${target} LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  set(result "")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(TARGET ${link} AND NOT link STREQUAL target)
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND result ${link})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Every target defined in `dir` and its subdirectories.
function(_vl_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _vl_targets_below(${child} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# vl_check_layers([DIRECTORIES <dirs...>])
# Fails the configuration when a layered target links a target of a higher layer, when layered
# targets reach each other through their links, or when a library or program defined in one of
# DIRECTORIES (default: src and tools) has no layer. Reads VL_LAYER_NAMES and VL_LAYER_<name>.
function(vl_check_layers)
  cmake_parse_arguments(A "" "" "DIRECTORIES" ${ARGN})
  if(NOT A_DIRECTORIES)
    set(A_DIRECTORIES ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)
  endif()
  set(index 0)
  set(layered "")
  foreach(layer IN LISTS VL_LAYER_NAMES)
    foreach(target IN LISTS VL_LAYER_${layer})
      if(TARGET ${target})
        set(level_${target} ${index})
        set(layer_${target} ${layer})
        list(APPEND layered ${target})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  set(errors "")
  _vl_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(inside FALSE)
    foreach(dir IN LISTS A_DIRECTORIES)
      cmake_path(IS_PREFIX dir "${source_dir}" NORMALIZE prefix)
      if(prefix)
        set(inside TRUE)
      endif()
    endforeach()
    if(inside AND type MATCHES "LIBRARY$|EXECUTABLE" AND NOT DEFINED level_${target})
      string(APPEND errors "  ${target} has no layer: add it to a VL_LAYER_<name> list in cmake/Layers.cmake\n")
    endif()
  endforeach()

  foreach(target IN LISTS layered)
    _vl_layer_links(${target} links)
    set(reach_${target} "")
    foreach(link IN LISTS links)
      if(NOT DEFINED level_${link})
        continue()
      endif()
      list(APPEND reach_${target} ${link})
      if(level_${link} GREATER level_${target})
        string(APPEND errors "  ${target} (${layer_${target}}) links ${link} of the higher layer ${layer_${link}}\n")
      endif()
    endforeach()
  endforeach()

  # Whatever a target reaches through its links, followed to the end.
  foreach(target IN LISTS layered)
    set(seen ${reach_${target}})
    set(queue ${reach_${target}})
    while(queue)
      list(POP_FRONT queue next)
      foreach(link IN LISTS reach_${next})
        if(NOT link IN_LIST seen)
          list(APPEND seen ${link})
          list(APPEND queue ${link})
        endif()
      endforeach()
    endwhile()
    if(target IN_LIST seen)
      string(APPEND errors "  ${target} reaches itself through its links (a cycle)\n")
    endif()
  endforeach()

  if(errors)
    message(FATAL_ERROR "The libraries break the layer order of cmake/Layers.cmake:\n${errors}")
  endif()
endfunction()
