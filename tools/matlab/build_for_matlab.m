function build_for_matlab(top)
% build_for_matlab  Build the Velmora module velmora_mex for MATLAB on Linux.
%
%   build_for_matlab() from the repository's top folder, or
%   build_for_matlab(top) from anywhere, compiles the module with MATLAB's
%   mex into <top>/build-matlab/, beside which the .m interface in
%   <top>/octave is used:
%
%     addpath(fullfile(top, 'octave'));  addpath(fullfile(top, 'build-matlab'));
%
%   (in this order: addpath puts a folder first, and the module must come
%   before octave/velmora_mex.m, which only carries its help)
%     h = actxcontrol('VELMORA.VelmoraCtrl.1', [100 100 640 480]);
%
%   It needs a C++20 compiler that MATLAB's mex accepts (mex -setup C++)
%   and the development files of FreeType, fontconfig, libpng, libjpeg,
%   Xlib and Boost (Debian: libfreetype-dev libfontconfig-dev libpng-dev
%   libjpeg62-turbo-dev libx11-dev libxext-dev libboost-dev). It uses only the MEX API
%   (mex.h) with the separate-complex array API (-R2017b), which MATLAB
%   keeps. It has not been run under MATLAB: this machine has none.
  if nargin < 1
    top = pwd();
  end
  out = fullfile(top, 'build-matlab');
  if ~exist(out, 'dir')
    mkdir(out);
  end
  % The check-box bitmaps' letter grids become string constants, as the
  % CMake build makes them.
  grids = {'362', '363'};
  text = sprintf('// Generated from res/bitmaps/*.txt; edit those files.\n');
  for i = 1:numel(grids)
    grid = fileread(fullfile(top, 'res', 'bitmaps', ['checkbox_' grids{i} '.txt']));
    text = [text sprintf('extern const char* const kCheckBox%sGrid;\n', grids{i}) ...
            sprintf('const char* const kCheckBox%sGrid = R"grid(', grids{i}) grid sprintf(')grid";\n')];
  end
  generated = fullfile(out, 'check_box_grids.cpp');
  fid = fopen(generated, 'w');
  fwrite(fid, text);
  fclose(fid);
  % The web view's page becomes string constants, as the CMake build makes it.
  page = fullfile(top, 'src', 'platform', 'display', 'web', 'page');
  files = {'kPageHtml', 'index.html'; 'kPageScript', 'velmora.js'; 'kPageStyle', 'velmora.css'};
  text = sprintf('// Generated from page/ by build_for_matlab.m.\n');
  for i = 1:size(files, 1)
    body = fileread(fullfile(page, files{i, 2}));
    text = [text sprintf('constexpr char %s[] =\n', files{i, 1})]; %#ok<AGROW>
    for first = 1:8000:numel(body)
      piece = body(first:min(numel(body), first + 7999));
      text = [text 'R"velmora_page(' piece sprintf(')velmora_page"\n')]; %#ok<AGROW>
    end
    text = [text sprintf(';\n')]; %#ok<AGROW>
  end
  fid = fopen(fullfile(out, 'web_page_files.inc'), 'w');
  fwrite(fid, text);
  fclose(fid);
  % Every layer the module is made of (each folder's own .cpp files).
  layers = {'platform/gdi', 'platform/user', 'platform/display/headless', ...
            'platform/display/x11', 'platform/display/web', 'platform/ole', 'draw', 'container', 'ics', ...
            'control', 'host/common', 'host/octave'};
  sources = {fullfile(top, 'octave', 'velmora_mex.cpp'), ...
             fullfile(top, 'res', 'bitmaps', 'bitmap_resources.cpp'), generated};
  for i = 1:numel(layers)
    found = dir(fullfile(top, 'src', layers{i}, '*.cpp'));
    for k = 1:numel(found)
      sources{end + 1} = fullfile(top, 'src', layers{i}, found(k).name); %#ok<AGROW>
    end
  end
  mex('-R2017b', '-outdir', out, '-output', 'velmora_mex', ...
      'CXXFLAGS=$CXXFLAGS -std=c++20 -fPIC', ...
      ['-I' fullfile(top, 'src')], ['-I' top], ['-I' out], '-I/usr/include/freetype2', ...
      '-DBOOST_BEAST_USE_STD_STRING_VIEW', ...
      sources{:}, '-lfreetype', '-lfontconfig', '-lpng', '-ljpeg', '-lX11', '-lXext', '-ldl', '-lpthread');
end
