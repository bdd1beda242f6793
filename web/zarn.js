// The page around one example compiled to WebAssembly: it gives the program its canvas and
// shows its text output, and settles what a desktop window would: a « Fermer » button that
// asks the window to close, the last frame kept when the program ends, with its exit status,
// a prompt until the browser lets sound play, full screen, and the keyboard on the canvas.
// Loaded before the data package and the program, whose JavaScript reads `Module`.
(function () {
    'use strict';
    var canvas = document.getElementById('canvas');
    var lastFrame = document.getElementById('last-frame');
    var stage = document.getElementById('stage');
    var output = document.getElementById('output');
    var statusLine = document.getElementById('status');
    var ended = document.getElementById('ended');
    var soundButton = document.getElementById('sound');
    var closeButton = document.getElementById('close');
    var fullButton = document.getElementById('fullscreen');
    var running = false;

    if (location.search.indexOf('dans-la-liste') >= 0) document.body.classList.add('embedded');
    // The window does not exist before the program opens one.
    canvas.width = 0;
    canvas.height = 0;

    function write(text, isError) {
        var line = document.createElement('span');
        if (isError) line.className = 'error';
        line.textContent = text + '\n';
        output.appendChild(line);
        output.scrollTop = output.scrollHeight;
    }

    // ------------------------------------------------------------ the last frame
    // SDL empties the canvas when the window is freed (it sets its width to 0), which every
    // example does before it returns: the frame is copied just before.
    var width = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, 'width');
    function keepLastFrame() {
        lastFrame.width = canvas.width;
        lastFrame.height = canvas.height;
        lastFrame.style.width = canvas.style.width || canvas.width + 'px';
        lastFrame.style.height = canvas.style.height || canvas.height + 'px';
        lastFrame.getContext('2d').drawImage(canvas, 0, 0);
        lastFrame.hidden = false;
    }
    Object.defineProperty(canvas, 'width', {
        configurable: true,
        get: function () { return width.get.call(this); },
        set: function (value) {
            if (Number(value) === 0 && width.get.call(this) > 0 && this.height > 0) {
                keepLastFrame();
            } else if (Number(value) > 0) {
                lastFrame.hidden = true;  // a new window
            }
            width.set.call(this, value);
        }
    });

    // The moment of the first frame shown, for whoever measures the page.
    var put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function () {
        if (this.canvas === canvas && window.zarnFirstFrameMs === undefined) {
            window.zarnFirstFrameMs = performance.now();
            requestAnimationFrame(function () { setTimeout(colourSource, 0); });  // once shown
        }
        return put.apply(this, arguments);
    };

    function finish(message) {
        colourSource();
        running = false;
        if (width.get.call(canvas) > 0 && canvas.height > 0) keepLastFrame();
        ended.textContent = message;
        ended.hidden = false;
        statusLine.textContent = message;
        closeButton.disabled = true;
        soundButton.hidden = true;
        document.body.classList.add('finished');
    }

    // ------------------------------------------------------------ the program
    window.Module = {
        canvas: canvas,
        print: function (text) { write(text, false); },
        printErr: function (text) { write(text, true); },
        onRuntimeInitialized: function () {
            running = true;
            statusLine.textContent = 'En cours';
            canvas.focus();
        },
        onExit: function (status) {
            finish('programme terminé (code de sortie ' + status + ')');
        },
        onAbort: function (what) {
            finish('programme arrêté par une erreur : ' + what);
        }
    };

    // « Fermer » asks the window to close, as its title bar's cross does on the desktop:
    // the program ends, or calls its exit function.
    closeButton.addEventListener('click', function () {
        if (running && Module._zarn_web_request_close && !Module._zarn_web_request_close()) {
            write('(cet exemple n\'a pas de fenêtre à fermer)', true);
        }
        canvas.focus();
    });

    // ------------------------------------------------------------ sound
    // Browsers start sound only after a click or a key on the page: until then, say so.
    function audioContext() {
        return Module.SDL2 && Module.SDL2.audioContext;
    }
    setInterval(function () {
        var context = audioContext();
        soundButton.hidden = !(running && context && context.state !== 'running');
    }, 200);
    soundButton.addEventListener('click', function () {
        var context = audioContext();
        if (context) context.resume();
        canvas.focus();
    });

    // ------------------------------------------------------------ full screen
    function toggleFullScreen() {
        if (document.fullscreenElement) document.exitFullscreen();
        else if (stage.requestFullscreen) stage.requestFullscreen();
        canvas.focus();
    }
    // The canvas keeps its proportions, scaled to the screen; SDL maps the mouse through its
    // displayed size.
    document.addEventListener('fullscreenchange', function () {
        var w = width.get.call(canvas), h = canvas.height;
        if (!w || !h) return;
        var scale = document.fullscreenElement === stage
            ? Math.min(window.innerWidth / w, window.innerHeight / h) : 1;
        canvas.style.width = Math.floor(w * scale) + 'px';
        canvas.style.height = Math.floor(h * scale) + 'px';
    });
    fullButton.addEventListener('click', toggleFullScreen);
    // F11 is the page's full screen key: the program does not see it.
    window.addEventListener('keydown', function (event) {
        if (event.key === 'F11') {
            event.preventDefault();
            event.stopImmediatePropagation();
            toggleFullScreen();
        }
    }, true);

    // ------------------------------------------------------------ the source
    // The example's source, written into the page as plain text, coloured here: comments,
    // strings and characters, preprocessor lines, C and C++ keywords, numbers, and the
    // library's own names (ZARN_...). One pass of one regular expression, left to right, so
    // that a keyword inside a comment or a string stays part of it. The source is shown, in
    // its colours, once the program has shown its first frame (or has ended, or after a while
    // for a program without a window): laid out and styled earlier, it would delay that frame.
    var KEYWORDS = ['auto', 'bool', 'break', 'case', 'char', 'const', 'continue', 'default',
        'do', 'double', 'else', 'enum', 'extern', 'false', 'float', 'for', 'goto', 'if',
        'int', 'long', 'nullptr', 'return', 'short', 'signed', 'sizeof', 'static', 'struct',
        'switch', 'true', 'typedef', 'union', 'unsigned', 'void', 'volatile', 'while',
        'NULL', 'uint8_t', 'uint32_t', 'size_t'];
    var TOKEN = new RegExp([
        /(\/\/[^\n]*|\/\*[\s\S]*?(?:\*\/|(?![\s\S])))/.source,         // 1 comment
        /("(?:[^"\\\n]|\\.)*"?|'(?:[^'\\\n]|\\.)*'?)/.source,          // 2 string, character
        /(^[ \t]*#[ \t]*\w+(?:[ \t]*<[^>\n]*>)?)/.source,             // 3 preprocessor
        /\b(ZARN_\w+)/.source,                                        // 4 the library
        '\\b(' + KEYWORDS.join('|') + ')\\b',                          // 5 keyword
        /\b(\d+(?:\.\d+)?[fFuUlL]*)\b/.source                         // 6 number
    ].join('|'), 'gm');
    var CLASSES = [null, 'comment', 'string', 'preprocessor', 'zarn', 'keyword', 'number'];
    var coloured = false;
    function colourSource() {
        var code = document.querySelector('#code code');
        if (coloured || !code) return;
        coloured = true;
        var text = code.textContent, at = 0, match, part = document.createDocumentFragment();
        TOKEN.lastIndex = 0;
        while ((match = TOKEN.exec(text)) !== null) {
            if (match.index > at) part.appendChild(document.createTextNode(text.slice(at, match.index)));
            var span = document.createElement('span');
            for (var g = 1; g < CLASSES.length; g++) if (match[g] !== undefined) span.className = CLASSES[g];
            span.textContent = match[0];
            part.appendChild(span);
            at = match.index + match[0].length;
        }
        if (at < text.length) part.appendChild(document.createTextNode(text.slice(at)));
        code.textContent = '';
        code.appendChild(part);
        document.getElementById('source').hidden = false;
    }
    window.addEventListener('load', function () { setTimeout(colourSource, 1500); });

    // ------------------------------------------------------------ keyboard focus
    canvas.addEventListener('mousedown', function () { canvas.focus(); });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    window.addEventListener('load', function () { canvas.focus(); });
})();
