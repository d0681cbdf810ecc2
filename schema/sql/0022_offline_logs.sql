-- Change logs of the exported tables. Every insert, update or delete of a
-- row appends its key here. The export compares the highest id with the
-- version each register holds and sends only the keys above it.

CREATE TABLE offline_configuracao (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_configuracao_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_configuracao()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (OLD.codconfiguracao, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codconfiguracao IS DISTINCT FROM OLD.codconfiguracao THEN
            INSERT INTO offline_configuracao (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_configuracao (codigo, deletado) VALUES (OLD.codconfiguracao, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_configuracao
  AFTER INSERT OR UPDATE OR DELETE
  ON configuracao
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_configuracao();

CREATE TABLE offline_configuracao2 (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_configuracao2_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_configuracao2()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_configuracao2 (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_configuracao2 (codigo, deletado) VALUES (OLD.codconfiguracao, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codconfiguracao IS DISTINCT FROM OLD.codconfiguracao THEN
            INSERT INTO offline_configuracao2 (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_configuracao2 (codigo, deletado) VALUES (OLD.codconfiguracao, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_configuracao2
  AFTER INSERT OR UPDATE OR DELETE
  ON configuracao2
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_configuracao2();

CREATE TABLE offline_configuracaonfce (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_configuracaonfce_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_configuracaonfce()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_configuracaonfce (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_configuracaonfce (codigo, deletado) VALUES (OLD.codconfiguracao, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codconfiguracao IS DISTINCT FROM OLD.codconfiguracao THEN
            INSERT INTO offline_configuracaonfce (codigo, deletado) VALUES (NEW.codconfiguracao, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_configuracaonfce (codigo, deletado) VALUES (OLD.codconfiguracao, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_configuracaonfce
  AFTER INSERT OR UPDATE OR DELETE
  ON configuracaonfce
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_configuracaonfce();

CREATE TABLE offline_funcionario (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_funcionario_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_funcionario()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_funcionario (codigo, deletado) VALUES (NEW.codfuncionario, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_funcionario (codigo, deletado) VALUES (OLD.codfuncionario, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codfuncionario IS DISTINCT FROM OLD.codfuncionario THEN
            INSERT INTO offline_funcionario (codigo, deletado) VALUES (NEW.codfuncionario, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_funcionario (codigo, deletado) VALUES (OLD.codfuncionario, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_funcionario
  AFTER INSERT OR UPDATE OR DELETE
  ON funcionario
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_funcionario();

CREATE TABLE offline_modeloserie (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_modeloserie_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_modeloserie()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_modeloserie (codigo, deletado) VALUES (NEW.codmodeloserie, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_modeloserie (codigo, deletado) VALUES (OLD.codmodeloserie, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codmodeloserie IS DISTINCT FROM OLD.codmodeloserie THEN
            INSERT INTO offline_modeloserie (codigo, deletado) VALUES (NEW.codmodeloserie, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_modeloserie (codigo, deletado) VALUES (OLD.codmodeloserie, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_modeloserie
  AFTER INSERT OR UPDATE OR DELETE
  ON modeloserie
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_modeloserie();

CREATE TABLE offline_caixa (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_caixa_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_caixa()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_caixa (codigo, deletado) VALUES (NEW.codcaixa, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_caixa (codigo, deletado) VALUES (OLD.codcaixa, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codcaixa IS DISTINCT FROM OLD.codcaixa THEN
            INSERT INTO offline_caixa (codigo, deletado) VALUES (NEW.codcaixa, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_caixa (codigo, deletado) VALUES (OLD.codcaixa, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_caixa
  AFTER INSERT OR UPDATE OR DELETE
  ON caixa
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_caixa();

CREATE TABLE offline_regimetributario (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_regimetributario_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_regimetributario()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_regimetributario (codigo, deletado) VALUES (NEW.codregime, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_regimetributario (codigo, deletado) VALUES (OLD.codregime, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codregime IS DISTINCT FROM OLD.codregime THEN
            INSERT INTO offline_regimetributario (codigo, deletado) VALUES (NEW.codregime, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_regimetributario (codigo, deletado) VALUES (OLD.codregime, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_regimetributario
  AFTER INSERT OR UPDATE OR DELETE
  ON regimetributario
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_regimetributario();

CREATE TABLE offline_emitente (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_emitente_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_emitente()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_emitente (codigo, deletado) VALUES (NEW.codemitente, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_emitente (codigo, deletado) VALUES (OLD.codemitente, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codemitente IS DISTINCT FROM OLD.codemitente THEN
            INSERT INTO offline_emitente (codigo, deletado) VALUES (NEW.codemitente, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_emitente (codigo, deletado) VALUES (OLD.codemitente, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_emitente
  AFTER INSERT OR UPDATE OR DELETE
  ON emitente
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_emitente();

CREATE TABLE offline_cliente (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_cliente_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_cliente()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_cliente (codigo, deletado) VALUES (NEW.codcliente, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_cliente (codigo, deletado) VALUES (OLD.codcliente, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codcliente IS DISTINCT FROM OLD.codcliente THEN
            INSERT INTO offline_cliente (codigo, deletado) VALUES (NEW.codcliente, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_cliente (codigo, deletado) VALUES (OLD.codcliente, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_cliente
  AFTER INSERT OR UPDATE OR DELETE
  ON cliente
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_cliente();

CREATE TABLE offline_planoconta (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_planoconta_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_planoconta()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_planoconta (codigo, deletado) VALUES (NEW.codplanoconta, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_planoconta (codigo, deletado) VALUES (OLD.codplanoconta, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codplanoconta IS DISTINCT FROM OLD.codplanoconta THEN
            INSERT INTO offline_planoconta (codigo, deletado) VALUES (NEW.codplanoconta, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_planoconta (codigo, deletado) VALUES (OLD.codplanoconta, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_planoconta
  AFTER INSERT OR UPDATE OR DELETE
  ON planoconta
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_planoconta();

CREATE TABLE offline_formapagamento (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_formapagamento_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_formapagamento()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_formapagamento (codigo, deletado) VALUES (NEW.codformapagamento, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_formapagamento (codigo, deletado) VALUES (OLD.codformapagamento, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codformapagamento IS DISTINCT FROM OLD.codformapagamento THEN
            INSERT INTO offline_formapagamento (codigo, deletado) VALUES (NEW.codformapagamento, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_formapagamento (codigo, deletado) VALUES (OLD.codformapagamento, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_formapagamento
  AFTER INSERT OR UPDATE OR DELETE
  ON formapagamento
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_formapagamento();

CREATE TABLE offline_cfop (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_cfop_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_cfop()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_cfop (codigo, deletado) VALUES (NEW.codcfop, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_cfop (codigo, deletado) VALUES (OLD.codcfop, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codcfop IS DISTINCT FROM OLD.codcfop THEN
            INSERT INTO offline_cfop (codigo, deletado) VALUES (NEW.codcfop, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_cfop (codigo, deletado) VALUES (OLD.codcfop, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_cfop
  AFTER INSERT OR UPDATE OR DELETE
  ON cfop
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_cfop();

CREATE TABLE offline_aliquotaecf (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_aliquotaecf_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_aliquotaecf()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_aliquotaecf (codigo, deletado) VALUES (NEW.codaliquotaecf, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_aliquotaecf (codigo, deletado) VALUES (OLD.codaliquotaecf, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codaliquotaecf IS DISTINCT FROM OLD.codaliquotaecf THEN
            INSERT INTO offline_aliquotaecf (codigo, deletado) VALUES (NEW.codaliquotaecf, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_aliquotaecf (codigo, deletado) VALUES (OLD.codaliquotaecf, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_aliquotaecf
  AFTER INSERT OR UPDATE OR DELETE
  ON aliquotaecf
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_aliquotaecf();

CREATE TABLE offline_setor (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_setor_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_setor()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_setor (codigo, deletado) VALUES (NEW.codsetor, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_setor (codigo, deletado) VALUES (OLD.codsetor, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codsetor IS DISTINCT FROM OLD.codsetor THEN
            INSERT INTO offline_setor (codigo, deletado) VALUES (NEW.codsetor, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_setor (codigo, deletado) VALUES (OLD.codsetor, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_setor
  AFTER INSERT OR UPDATE OR DELETE
  ON setor
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_setor();

CREATE TABLE offline_grupo (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_grupo_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_grupo()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_grupo (codigo, deletado) VALUES (NEW.codgrupo, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_grupo (codigo, deletado) VALUES (OLD.codgrupo, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codgrupo IS DISTINCT FROM OLD.codgrupo THEN
            INSERT INTO offline_grupo (codigo, deletado) VALUES (NEW.codgrupo, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_grupo (codigo, deletado) VALUES (OLD.codgrupo, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_grupo
  AFTER INSERT OR UPDATE OR DELETE
  ON grupo
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_grupo();

CREATE TABLE offline_produto (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_produto_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_produto()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_produto (codigo, deletado) VALUES (NEW.codproduto, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_produto (codigo, deletado) VALUES (OLD.codproduto, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codproduto IS DISTINCT FROM OLD.codproduto THEN
            INSERT INTO offline_produto (codigo, deletado) VALUES (NEW.codproduto, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_produto (codigo, deletado) VALUES (OLD.codproduto, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_produto
  AFTER INSERT OR UPDATE OR DELETE
  ON produto
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_produto();

CREATE TABLE offline_codigobarra (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_codigobarra_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_codigobarra()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_codigobarra (codigo, deletado) VALUES (NEW.codcodigobarra, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_codigobarra (codigo, deletado) VALUES (OLD.codcodigobarra, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codcodigobarra IS DISTINCT FROM OLD.codcodigobarra THEN
            INSERT INTO offline_codigobarra (codigo, deletado) VALUES (NEW.codcodigobarra, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_codigobarra (codigo, deletado) VALUES (OLD.codcodigobarra, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_codigobarra
  AFTER INSERT OR UPDATE OR DELETE
  ON codigobarra
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_codigobarra();

CREATE TABLE offline_produtoorigemfinal (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_produtoorigemfinal_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_produtoorigemfinal()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_produtoorigemfinal (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_produtoorigemfinal (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_produtoorigemfinal (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_produtoorigemfinal (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_produtoorigemfinal
  AFTER INSERT OR UPDATE OR DELETE
  ON produtoorigemfinal
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_produtoorigemfinal();

CREATE TABLE offline_promocao (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_promocao_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_promocao()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_promocao (codigo, deletado) VALUES (NEW.codpromocao, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_promocao (codigo, deletado) VALUES (OLD.codpromocao, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.codpromocao IS DISTINCT FROM OLD.codpromocao THEN
            INSERT INTO offline_promocao (codigo, deletado) VALUES (NEW.codpromocao, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_promocao (codigo, deletado) VALUES (OLD.codpromocao, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_promocao
  AFTER INSERT OR UPDATE OR DELETE
  ON promocao
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_promocao();

CREATE TABLE offline_promocaoproduto (
    id serial NOT NULL,
    codigo integer,
    deletado boolean DEFAULT false,
    CONSTRAINT offline_promocaoproduto_pkey PRIMARY KEY (id)
);

CREATE OR REPLACE FUNCTION grava_offline_promocaoproduto()
  RETURNS trigger AS
$BODY$
BEGIN
    IF (TG_OP = 'INSERT') THEN
        INSERT INTO offline_promocaoproduto (codigo, deletado) VALUES (NEW.id, false);
        RETURN NEW;
    ELSIF (TG_OP = 'UPDATE') THEN
        INSERT INTO offline_promocaoproduto (codigo, deletado) VALUES (OLD.id, false);
        -- A changed key would otherwise never reach the registers.
        IF NEW.id IS DISTINCT FROM OLD.id THEN
            INSERT INTO offline_promocaoproduto (codigo, deletado) VALUES (NEW.id, false);
        END IF;
        RETURN NEW;
    ELSIF (TG_OP = 'DELETE') THEN
        INSERT INTO offline_promocaoproduto (codigo, deletado) VALUES (OLD.id, true);
        RETURN OLD;
    END IF;
    RETURN NULL;
END;
$BODY$
  LANGUAGE plpgsql VOLATILE;

CREATE TRIGGER tg_offline_promocaoproduto
  AFTER INSERT OR UPDATE OR DELETE
  ON promocaoproduto
  FOR EACH ROW
  EXECUTE PROCEDURE grava_offline_promocaoproduto();
